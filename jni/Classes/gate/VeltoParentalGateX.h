// The grown-ups' gate: a card with a small sum (or difference) to solve on a
// phone-style keypad before an action a child should not take alone. The
// opener adds it to its scene and hears back through two member callbacks:
// verified after a right answer, closed whenever the panel starts to leave.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "eng/Engine.h"

class VeltoParentalGateX : public eng::Layer {
public:
    // The gate is the topmost overlay wherever it is opened (over a house
    // interstitial too), so its keys come before every other receiver.
    static constexpr int kTouchPriority = eng::TouchDispatcher::kMenuPriority - 20;

    static VeltoParentalGateX* create();
    // target is not retained; either callback may be null.
    static VeltoParentalGateX* create(eng::Object* target, eng::Handler verified, eng::Handler closed);
    static VeltoParentalGateX* layer() { return create(); }
    bool init() override;
    void onEnter() override;

    void numericBtnCallback(eng::Object* item);
    void doneBtnCallback(eng::Object* sender = nullptr);
    void removeFromParentWithAnimation(eng::Object* sender);
    // Detach: the parent removes the panel, with clean-up.
    void removeFromParent(bool cleanup = true) override;

    // The three draws of a question come from here: the operating system's
    // random source unless a test sets its own (null restores the system's).
    using RandomSource = std::function<uint32_t()>;
    static void setRandomSource(RandomSource source);
    static uint32_t systemRandom();

    eng::Size winSize;
    int answer = 0;
    int operation = 0;  // 0 addition, 1 subtraction
    int digitCount = 0;
    eng::Sprite* background = nullptr;
    eng::Sprite* keypadBase = nullptr;
    eng::Label* questionLabel = nullptr;
    eng::Label* answerLabel = nullptr;
    eng::Label* resultLabel = nullptr;  // after Done
    eng::Ref<eng::Array> keypadItems;   // the ten digit keys, by digit
    eng::MenuItem* cancelItem = nullptr;
    eng::MenuItem* doneItem = nullptr;
    eng::Object* target = nullptr;  // not owned
    eng::Handler verifiedCallback = nullptr;
    eng::Handler closedCallback = nullptr;

    // True from Done (or Cancel) on: the panel takes no further key.
    bool isClosing() const { return closing_; }

private:
    void buildKeypad();
    void setCase();
    eng::MenuItem* makeKey(const std::string& text, float fontSize, eng::Callback cb);
    void stopTakingKeys();

    eng::Menu* digitMenu_ = nullptr;
    eng::Menu* actionMenu_ = nullptr;
    bool entered_ = false;
    bool closing_ = false;  // no more keys
    bool leaving_ = false;  // the slide out has started
};
