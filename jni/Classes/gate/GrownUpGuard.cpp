#include "gate/GrownUpGuard.h"

#include "GameConfig.h"
#include "gate/VeltoParentalGateX.h"

using namespace eng;

namespace {

bool& settingOn() {
    static bool on = config::PARENTAL_GATE;
    return on;
}

GrownUpGuard* s_current = nullptr;

// The gate slides out for 1.5 s from its closed callback and then detaches;
// the guard, its parent, goes a little after it.
constexpr float kGateExitSeconds = 1.6f;

}  // namespace

bool GrownUpGuard::isOn() { return settingOn(); }
void GrownUpGuard::setOn(bool on) { settingOn() = on; }
GrownUpGuard* GrownUpGuard::current() { return s_current; }

void GrownUpGuard::run(std::function<void()> action) {
    if (!action) return;
    if (!isOn()) {
        action();
        return;
    }
    ask(std::move(action));
}

void GrownUpGuard::openURL(const std::string& url) {
    run([url] { Java::openURL(url); });
}

GrownUpGuard* GrownUpGuard::ask(std::function<void()> action, std::function<void()> closed) {
    if (s_current) {
        log("parental gate: one is open already; the new request is dropped");
        return nullptr;
    }
    Scene* running = Director::instance()->getRunningScene();
    // During a scene change the scene shown now is about to go.
    if (!running || dynamic_cast<TransitionScene*>(running)) {
        log("parental gate: no scene to show it in; nothing is opened");
        return nullptr;
    }
    const Size win = Director::instance()->getWinSize();
    auto* guard = new GrownUpGuard();
    if (!guard->ColorLayer::init(Color4B(0, 0, 0, 0), win.width, win.height)) {
        delete guard;
        return nullptr;
    }
    guard->autorelease();
    guard->action_ = std::move(action);
    guard->closed_ = std::move(closed);
    guard->gate =
        VeltoParentalGateX::create(guard, handler(&GrownUpGuard::onVerified), handler(&GrownUpGuard::onClosed));
    if (!guard->gate) return nullptr;
    guard->setTargetedTouch(kTouchPriority, true);
    guard->setTouchEnabled(true);
    guard->setKeypadEnabled(true);
    guard->addChild(guard->gate);
    running->addChild(guard, kZOrder);
    s_current = guard;
    return guard;
}

void GrownUpGuard::onVerified(Object*) {
    // Moved out first: the action may open another gate or leave the scene.
    std::function<void()> action = std::move(action_);
    action_ = nullptr;
    if (action) action();
}

void GrownUpGuard::onClosed(Object*) {
    if (finished_) return;
    finished_ = true;
    if (s_current == this) s_current = nullptr;
    // The game takes touches again while the card slides away.
    setTouchEnabled(false);
    setKeypadEnabled(false);
    stopAllActions();
    runAction(Sequence::create({DelayTime::create(kGateExitSeconds), RemoveSelf::create(true)}));
    std::function<void()> closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed();
}

void GrownUpGuard::keyBackClicked() {
    if (gate && !gate->isClosing()) gate->removeFromParentWithAnimation(nullptr);
}

void GrownUpGuard::onExit() {
    // Gone with its scene before the gate was answered: the next request
    // must be able to open a new one.
    if (s_current == this) s_current = nullptr;
    ColorLayer::onExit();
}
