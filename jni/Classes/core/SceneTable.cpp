#include "core/SceneTable.h"
#include "core/DesignCheckScene.h"

using namespace eng;

// The menus bring the main menu; until then the design check stands in.
Scene* SceneTable::firstScene() { return DesignCheckScene::scene(); }

void SceneTable::fadeTo(Scene* next) {
    if (next) Director::instance()->replaceScene(FadeTransition::create(kDuration, next, Color3B::white()));
}

void SceneTable::slideFromLeft(Scene* next) {
    if (next) Director::instance()->replaceScene(MoveInTransition::create(kDuration, next, Side::Left));
}

void SceneTable::slideFromRight(Scene* next) {
    if (next) Director::instance()->replaceScene(MoveInTransition::create(kDuration, next, Side::Right));
}
