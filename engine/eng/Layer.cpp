// Layers: window-sized nodes that take touches and device keys while they
// are part of the running scene.
#include "eng/Layer.h"

#include "eng/Director.h"

namespace eng {

Layer* Layer::create() { return createWith<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    // Placed by the lower-left corner, but scaled and rotated about the
    // centre, so a pop-up layer shrinks towards the middle of the screen and
    // one placed with its anchor honoured at the window's centre covers it.
    setAnchorPoint({0.5f, 0.5f});
    setAnchorHonoured(false);
    setContentSize(Director::instance()->getWinSize());
    return true;
}

Layer::~Layer() {
    // Also covers subclasses that registered themselves with the dispatcher
    // directly and were destroyed without unregistering.
    TouchDispatcher::instance()->removeReceiver(static_cast<StandardTouchReceiver*>(this));
    TouchDispatcher::instance()->removeReceiver(static_cast<TargetedTouchReceiver*>(this));
    KeypadDispatcher::instance()->removeReceiver(this);
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (!isRunning()) return;
    if (on) registerTouch();
    else unregisterTouch();
}

void Layer::setTargetedTouch(int priority, bool swallows) {
    bool again = touchRegistered_;
    if (again) unregisterTouch();
    targeted_ = true;
    priority_ = priority;
    swallows_ = swallows;
    if (again) registerTouch();
}

void Layer::setStandardTouch(int priority) {
    bool again = touchRegistered_;
    if (again) unregisterTouch();
    targeted_ = false;
    swallows_ = false;
    priority_ = priority;
    if (again) registerTouch();
}

void Layer::setKeypadEnabled(bool on) {
    if (keypadEnabled_ == on) return;
    keypadEnabled_ = on;
    if (!isRunning()) return;
    if (on && !keypadRegistered_) {
        KeypadDispatcher::instance()->addReceiver(this);
        keypadRegistered_ = true;
    } else if (!on && keypadRegistered_) {
        KeypadDispatcher::instance()->removeReceiver(this);
        keypadRegistered_ = false;
    }
}

void Layer::registerTouch() {
    if (touchRegistered_) return;
    auto* d = TouchDispatcher::instance();
    if (targeted_) d->addTargetedReceiver(static_cast<TargetedTouchReceiver*>(this), priority_, swallows_);
    else d->addStandardReceiver(static_cast<StandardTouchReceiver*>(this), priority_);
    touchRegistered_ = true;
}

void Layer::unregisterTouch() {
    if (!touchRegistered_) return;
    auto* d = TouchDispatcher::instance();
    d->removeReceiver(static_cast<StandardTouchReceiver*>(this));
    d->removeReceiver(static_cast<TargetedTouchReceiver*>(this));
    touchRegistered_ = false;
}

void Layer::onEnter() {
    // Before the children, so that among receivers of equal priority the
    // children (drawn on top) are asked first.
    if (touchEnabled_) registerTouch();
    if (keypadEnabled_ && !keypadRegistered_) {
        KeypadDispatcher::instance()->addReceiver(this);
        keypadRegistered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    unregisterTouch();
    if (keypadRegistered_) {
        KeypadDispatcher::instance()->removeReceiver(this);
        keypadRegistered_ = false;
    }
    Node::onExit();
}

}  // namespace eng
