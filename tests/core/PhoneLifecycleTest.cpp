// The game run by the engine's platform main, as a phone's SDL_main runs it,
// through the events a phone sends: to the background (music and director
// paused, the store flushed), a lost graphics context (textures reloaded
// through the renderer-initialisation entry, the same picture next frame,
// no second launch), back to the foreground, and the end.
#include <gtest/gtest.h>
#include <SDL.h>
#include <sqlite3.h>
#include <fstream>
#include <iterator>
#include "TestSupport.h"
#include "eng/PlatformMain.h"

using namespace eng;

namespace {

// How often the store has made its writes durable, from its own file.
long storeFlushes() {
    sqlite3* db = nullptr;
    long n = -1;
    if (sqlite3_open_v2(SettingsStore::instance()->filePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT v FROM store_meta WHERE k = 'flushes'", -1, &st, nullptr) == SQLITE_OK)
            n = sqlite3_step(st) == SQLITE_ROW ? long(sqlite3_column_int64(st, 0)) : 0;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

void pushEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PhoneLifecycleTest : public salon_test::EngineTest {};

}  // namespace

TEST_F(PhoneLifecycleTest, ThePlatformMainTakesTheGameThroughAPhonesLifecycle) {
    Platform::shutdown();
    PlatformMainOptions o;
    o.platform.width = 432;
    o.platform.height = 768;
    o.platform.headless = false;  // SDL's dummy video driver: events are polled
    o.rendererInit = findRendererInitEntry();
    ASSERT_NE(o.rendererInit, nullptr) << "the game library exports its renderer-initialisation entry";

    int comeToForeground = 0;
    Ref<Object> observer(Node::create());
    NotificationCenter::instance()->addObserver(observer.get(), "event_come_to_foreground",
                                                [&](Object*) { ++comeToForeground; });
    Audio* audio = Audio::instance();
    Director* d = Director::instance();
    const std::string before = writableDir + "before.png", after = writableDir + "after.png";
    Application* app = nullptr;
    Scene* menu = nullptr;
    long flushes = 0, frames = 0;

    PlatformMainHooks hooks;
    hooks.beforeFrame = [&](long n) {
        frames = n;
        switch (n) {
        case 5:
            app = Application::instance();
            menu = d->getRunningScene();
            EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "the main menu starts the music";
            SettingsStore::instance()->setInteger("written-but-not-flushed", 1);
            flushes = storeFlushes();
            pushEvent(SDL_APP_WILLENTERBACKGROUND);
            break;
        case 6:
            EXPECT_TRUE(audio->isBackgroundMusicPaused());
            EXPECT_TRUE(d->isPaused());
            EXPECT_EQ(storeFlushes(), flushes + 1);
            break;
        case 7:
            EXPECT_TRUE(Platform::screenshot(before));
            pushEvent(SDL_RENDER_DEVICE_RESET);
            break;
        case 8:
            EXPECT_TRUE(Platform::screenshot(after));
            EXPECT_EQ(comeToForeground, 1);
            EXPECT_EQ(Application::instance(), app) << "no second application";
            EXPECT_EQ(d->getRunningScene(), menu) << "the scene is not rebuilt";
            pushEvent(SDL_APP_DIDENTERFOREGROUND);
            break;
        case 9:
            EXPECT_FALSE(d->isPaused());
            EXPECT_TRUE(audio->isBackgroundMusicPlaying());
            pushEvent(SDL_APP_TERMINATING);
            pushEvent(SDL_QUIT);
            break;
        }
        return n < 30;
    };
    EXPECT_EQ(runPlatformMain(o, hooks), 0);
    EXPECT_EQ(frames, 9) << "the frame that reads the quit is the last";
    EXPECT_TRUE(logged("platform: the system ends the game"));
    NotificationCenter::instance()->removeAllObservers(observer.get());

    const std::string a = fileBytes(before), b = fileBytes(after);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the frame after the reset shows the same picture";
}

// What SDL_main runs: the whole screen (SDL's dummy display here), the game
// launched at the screen's size, frames until the director ends.
TEST_F(PhoneLifecycleTest, ThePhonesMainFillsTheScreenAndRunsUntilTheDirectorEnds) {
    Platform::shutdown();
    Size frame;
    float scale = 0;
    bool menuRunning = false;
    Director* d = Director::instance();
    int hook = d->addFrameHook([&](float) {
        if (d->getTotalFrames() < 3) return;
        frame = d->getFrameSize();
        scale = d->getContentScaleFactor();
        menuRunning = d->getRunningScene() != nullptr;
        d->end();
    });
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    EXPECT_EQ(phoneMain(0, nullptr), 0);
    d->removeFrameHook(hook);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(frame, Size(float(mode.w), float(mode.h)));
    EXPECT_FLOAT_EQ(scale, 1024.0f / float(mode.h));
    EXPECT_TRUE(menuRunning);
}
