// The application object: the launch steps, and the music paused around the
// engine when the app goes to the background.
#pragma once
#include "eng/Engine.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The daily-bonus items in the order they are registered at launch.
    static void registerDailyBonusItems();
};
