// Actions that take the player out of the game into a grown-up's world (a
// store page, a web page, the more-apps page, the rating dialog) go through
// here. With the build setting PARENTAL_GATE on, a parental gate asks first,
// over a clear layer that takes every other touch: the action runs right
// after a right answer, and a cancelled or failed gate leaves the game as it
// was. With the setting off the action runs at once.
#pragma once
#include <functional>
#include <string>
#include "eng/Engine.h"

class VeltoParentalGateX;

class GrownUpGuard : public eng::ColorLayer {
public:
    // Just after the gate's keys, ahead of everything under it.
    static constexpr int kTouchPriority = eng::TouchDispatcher::kMenuPriority - 19;
    static constexpr int kZOrder = 10000;

    // Runs action now, or after a right answer when the gate is on.
    static void run(std::function<void()> action);
    // run() for the engine's open-link method.
    static void openURL(const std::string& url);
    // Always asks, whatever the setting (testers reach the gate this way).
    // closed, if given, is called once when the gate starts to leave.
    static GrownUpGuard* ask(std::function<void()> action, std::function<void()> closed = nullptr);

    // The build's setting; tests switch it.
    static bool isOn();
    static void setOn(bool on);
    // The guard whose gate is up, if any: one gate at a time.
    static GrownUpGuard* current();

    VeltoParentalGateX* gate = nullptr;

    void onVerified(eng::Object* sender);
    void onClosed(eng::Object* sender);
    // Nothing under the gate reacts. The layer stays clear: a window-sized
    // blend costs a software renderer about 9 ms a frame.
    bool onTouchBegan(eng::Touch* t) override { return true; }
    // The back key cancels the gate, and nothing under it hears the key.
    void keyBackClicked() override;
    bool takesKeysAlone() const override { return true; }
    void onExit() override;

private:
    std::function<void()> action_, closed_;
    bool finished_ = false;
};
