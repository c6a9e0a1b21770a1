// Scene transitions: a scene that shows the outgoing and the incoming scene
// for its duration, then hands over to the incoming one.
#include "eng/Transition.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/Touch.h"

namespace eng {

namespace {

// A window-sized flat colour whose opacity the fade animates.
class Veil : public Node {
public:
    void draw(Renderer& r, const AffineTransform& toWorld, uint8_t opacity) override {
        if (opacity == 0) return;
        Color4B c(color_, opacity);
        float w = contentSize_.width, h = contentSize_.height;
        Vec2 p[4] = {toWorld.apply({0, 0}), toWorld.apply({w, 0}), toWorld.apply({w, h}), toWorld.apply({0, h})};
        Vertex v[4] = {
            {p[0].x, p[0].y, 0, 1, c}, {p[1].x, p[1].y, 1, 1, c}, {p[2].x, p[2].y, 1, 0, c}, {p[3].x, p[3].y, 0, 0, c}};
        r.drawQuad(nullptr, v);
    }
};

void resetLook(Scene* s) {
    if (!s) return;
    s->setPosition(Vec2(0, 0));
    s->setScale(1);
    s->setRotation(0);
    s->setVisible(true);
}

}  // namespace

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!Scene::init()) return false;
    if (!incoming) {
        log("Transition: no incoming scene");
        return false;
    }
    duration_ = duration > 0 ? duration : 0;
    in_ = incoming;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    TouchDispatcher::instance()->setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    start();
    // The hand-over is timed on the transition itself, not on either scene,
    // so nothing a scene does to its own actions can hold it up.
    runAction(Sequence::create({DelayTime::create(duration_), CallFunc::create([this] { finish(); })}));
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    Ref<TransitionScene> self(this);
    Ref<Scene> in = in_, out = out_;
    out_ = nullptr;
    resetLook(in);
    if (out) {
        out->onExit();
        out->cleanup();
        resetLook(out);
    }
    Director* d = Director::instance();
    if (d->getRunningScene() == this) {
        // The transition leaves the stage: exited and cleaned up like any
        // replaced scene, and released by the director.
        Scene::onExit();
        Scene::cleanup();
        d->takeOverScene(in);
    }
    TouchDispatcher::instance()->setEnabled(true);
    in->onEnterTransitionDidFinish();
    in_ = nullptr;
    // `out` dies here unless someone else holds it; `self` keeps this
    // transition alive to the end of the call.
    out = nullptr;
    d->sceneLeft();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (finished_) return;
    // Replaced before it ended: both scenes go with it.
    finished_ = true;
    if (out_) {
        out_->onExit();
        out_->cleanup();
    }
    if (in_) {
        in_->onExit();
        in_->cleanup();
    }
    out_ = nullptr;
    in_ = nullptr;
    TouchDispatcher::instance()->setEnabled(true);
}

void TransitionScene::visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    const bool hidden = coversWindow() && parentOpacity == 255;
    if (out_ && showOut_ && !hidden) out_->visit(r, parentToWorld, parentOpacity);
    if (in_ && showIn_ && !hidden) in_->visit(r, parentToWorld, parentOpacity);
    Scene::visit(r, parentToWorld, parentOpacity);  // the transition's own layers (the veil)
}

FadeTransition* FadeTransition::create(float duration, Scene* incoming, Color3B color) {
    auto* t = new FadeTransition();
    t->autorelease();
    t->color_ = color;
    if (!t->initWithDuration(duration, incoming)) return nullptr;
    return t;
}

void FadeTransition::start() {
    showOut_ = true;
    showIn_ = false;
    auto* veil = new Veil();
    veil->autorelease();
    veil->setContentSize(getContentSize());
    veil->setColor(color_);
    veil->setOpacity(0);
    addChild(veil, 1);
    veil_ = veil;
    float half = duration_ / 2;
    veil->runAction(Sequence::create({FadeTo::create(half, 255), CallFunc::create([this] {
                                          showOut_ = false;
                                          showIn_ = true;
                                      }),
                                      FadeTo::create(half, 0)}));
}

bool FadeTransition::coversWindow() const {
    // The veil is the window's size at the transition's origin, unless
    // someone moved the transition.
    return veil_ && veil_->isVisible() && veil_->getOpacity() == 255 && getScale() == 1 && getRotation() == 0 &&
           getPosition() == Vec2(0, 0);
}

MoveInTransition* MoveInTransition::create(float duration, Scene* incoming, Side from) {
    auto* t = new MoveInTransition();
    t->autorelease();
    t->side_ = from;
    if (!t->initWithDuration(duration, incoming)) return nullptr;
    return t;
}

void MoveInTransition::start() {
    showOut_ = showIn_ = true;
    Size s = getContentSize();
    Vec2 startAt;
    switch (side_) {
    case Side::Left: startAt = {-s.width, 0}; break;
    case Side::Right: startAt = {s.width, 0}; break;
    case Side::Top: startAt = {0, s.height}; break;
    case Side::Bottom: startAt = {0, -s.height}; break;
    }
    in_->setPosition(startAt);
    in_->runAction(MoveTo::create(duration_, Vec2(0, 0)));
}

}  // namespace eng
