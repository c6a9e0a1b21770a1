// The scene: the window-sized root of what the director runs.
#include "eng/Director.h"
#include "eng/Layer.h"

namespace eng {

Scene* Scene::create() { return createWith<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    anchorHonoured_ = false;
    setContentSize(Director::instance()->getWinSize());
    return true;
}

}  // namespace eng
