// The first scene: the animated title, play, more fun, daily bonus and (once
// the privacy notice is accepted) privacy. Each time it is built it runs the
// daily check, shows the congratulation pop-up for a granted item and
// schedules the reminder; the device back key asks before quitting. With the
// photo album on, a wordless album button leads to the photos, pulsing once
// when a new one is in.
#pragma once
#include "core/BaseScene.h"

class MainMenuScene : public BaseScene {
public:
    static eng::Scene* scene();
    static MainMenuScene* create();
    bool init() override;
    ~MainMenuScene() override;

    void playButtonCallBack(eng::Object* sender);
    void moreFunButtonCallBack(eng::Object* sender);
    void onDailyBonusButtonButtonCallBack(eng::Object* sender = nullptr);
    void ppxBtnCalled(eng::Object* sender);
    void albumButtonCallBack(eng::Object* sender = nullptr);

    // The overlays' close callbacks; both give the menu back.
    void enableTouches(eng::Object* sender = nullptr);
    void enableButtons(eng::Object* sender = nullptr);
    void disableTouches();

    void keyBackClicked() override;

    eng::Sprite* title = nullptr;
    eng::MenuItem* playButton = nullptr;
    eng::MenuItem* moreFunButton = nullptr;
    eng::MenuItem* dailyBonusButton = nullptr;
    eng::MenuItem* privacyButton = nullptr;  // in the menu only once the notice is accepted
    // With the photo album on; in a menu of its own beside the main menu.
    eng::MenuItem* albumButton = nullptr;
    static constexpr int kAlbumPulseTag = 0x616c;

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;

private:
    void buildTitle();
    void buildButtons();
    void buildAlbumButton();
    void runDailyCheck();
    static void scheduleReminder();
    eng::Menu* menu_ = nullptr;
    eng::Menu* albumMenu_ = nullptr;
    eng::Ref<eng::MenuItem> privacyHold_;  // kept while it is not in the menu
};
