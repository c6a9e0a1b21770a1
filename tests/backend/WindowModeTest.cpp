// Window mode without a display (SDL's dummy video driver): window events
// become touches in y-up points, device keys, the end of the director and
// the application's background and foreground hooks.
#include <gtest/gtest.h>
#include <SDL.h>
#include "InputRecorder.h"
#include "TestSupport.h"

using namespace eng;

namespace {

struct CountingApp : Application {
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};


void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
}

void pushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

class WindowModeTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::shutdown();
        PlatformOptions o;
        o.width = 200;
        o.height = 300;
        o.headless = false;
        ASSERT_TRUE(Platform::start(o)) << "dummy video driver";
        ASSERT_FALSE(Platform::isHeadless());
    }
};

}  // namespace

TEST_F(WindowModeTest, EventsReachTheGame) {
    CountingApp app;
    Recorder rec;
    TouchDispatcher::instance()->addTargetedReceiver(&rec, 0, true);
    KeypadDispatcher::instance()->addReceiver(&rec);

    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);  // y down in pixels
    pushMouse(SDL_MOUSEMOTION, 15, 25);
    pushMouse(SDL_MOUSEBUTTONUP, 15, 25);
    pushMouse(SDL_MOUSEMOTION, 50, 50);  // no button: not a touch
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_F1);
    pushKey(SDLK_m);
    pushKey(SDLK_a);
    ASSERT_TRUE(Platform::frame());
    std::vector<std::string> want = {"began 10,280", "moved 15,275", "ended 15,275", "back", "back", "menu", "menu"};
    EXPECT_EQ(rec.events, want);

    // A second minimise before the restore is one trip to the background.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    Platform::frame();
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);

    // Real time passes in a window, paced to the animation interval.
    double t0 = Director::instance()->getTotalTime();
    Platform::runFrames(6);
    EXPECT_GT(Director::instance()->getTotalTime() - t0, 0.05);

    pushWindow(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Platform::frame());
    EXPECT_TRUE(Director::instance()->isEnded());
    TouchDispatcher::instance()->removeReceiver(&rec);
    KeypadDispatcher::instance()->removeReceiver(&rec);
}

TEST_F(WindowModeTest, ScreenshotReadsTheWindowFrame) {
    Scene* s = Scene::create();
    s->addChild(ColorLayer::create(Color4B(0, 255, 0, 255)));
    Director::instance()->runWithScene(s);
    Platform::frame();
    std::string path = writableDir + "w.png";
    ASSERT_TRUE(Platform::screenshot(path));
    Ref<Image> img(Image::create());
    ASSERT_TRUE(img->initWithImageFile(path));
    EXPECT_EQ(img->getWidth(), 200);
    EXPECT_EQ(img->rgba()[1], 255);  // green
    EXPECT_EQ(img->rgba()[0], 0);
}
