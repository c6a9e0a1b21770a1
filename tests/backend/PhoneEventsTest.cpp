// The events a phone sends, pushed into the desktop backend (SDL's dummy
// video driver): fingers become touches of their own, SDL's mouse-from-touch
// and touch-from-mouse copies reach the game not at all, and the lifecycle
// and render-reset events reach the platform's calls.
#include <gtest/gtest.h>
#include <SDL.h>
#include <string>
#include <vector>
#include "TestSupport.h"

using namespace eng;

namespace {

// Feeds hand-made SDL events through the real event queue and checks what comes out at the game's
// end. A table row of Ev goes through push into SDL's queue, one Platform::frame() drains it, and
// the receiver's text log is compared with the wanted lines. The touch cases share one platform
// and one receiver, so each case has to finish with no touch held, or the ids of the next would
// shift. The lifecycle test instead pushes one event per frame and compares running counts, log
// lines and the texture cache.
struct IdRecorder : TargetedTouchReceiver {
    std::vector<std::string> events;
    bool onTouchBegan(Touch* t) override { return note("began", t); }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }
    // Writes one line such as "moved #2 120,150". Rounding to whole points with %.0f keeps float
    // error out of the comparison, since 0.6f x 200 need not be exactly 120. The true it returns
    // is passed on by onTouchBegan alone; the other callbacks drop it.
    bool note(const char* what, Touch* t) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s #%d %.0f,%.0f", what, t->getId(), t->getLocation().x, t->getLocation().y);
        events.push_back(buf);
        return true;
    }
};

struct CountingApp : Application {
    // Running totals, not reset between steps, so a repeated callback shows up as a count that is
    // one too high.
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// One pushed event: f finger (touch device, finger, x and y as fractions of
// the window, y down), m mouse (which device, pixels), a application or
// render event.
struct Ev {
    char kind;
    Uint32 type;
    // With these defaults an application event needs only its kind and type, as in {'a', type};
    // push reads the other fields for fingers and the mouse only.
    long long device = 1, finger = 0;
    float x = 0, y = 0;
};

void push(const Ev& ev) {
    // Zeroed first, so that whatever a kind does not fill in below reaches the platform as 0 and
    // not as stack garbage.
    SDL_Event e{};
    e.type = ev.type;
    if (ev.kind == 'f') {
        e.tfinger.touchId = SDL_TouchID(ev.device);
        e.tfinger.fingerId = SDL_FingerID(ev.finger);
        e.tfinger.x = ev.x;
        e.tfinger.y = ev.y;
    } else if (ev.kind == 'm' && ev.type == SDL_MOUSEMOTION) {
        e.motion.which = Uint32(ev.device);
        e.motion.x = int(ev.x);
        e.motion.y = int(ev.y);
        // A motion event carries its own button mask; this one says the left button is held,
        // making the motion a drag.
        e.motion.state = SDL_BUTTON_LMASK;
    } else if (ev.kind == 'm') {
        e.button.which = Uint32(ev.device);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(ev.x);
        e.button.y = int(ev.y);
    }
    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error. A failed ASSERT leaves only push; the calling test runs on, already marked
    // as failed.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class PhoneEventsTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The platform has to be down before it can come up again with a window in place of the
        // headless mode. The 200 x 300 size is what every expected position is worked out from.
        Platform::shutdown();
        PlatformOptions o;
        o.width = 200;
        o.height = 300;
        o.headless = false;
        ASSERT_TRUE(Platform::start(o)) << "dummy video driver";
        TouchDispatcher::instance()->addTargetedReceiver(&rec, 0, true);
    }
    void TearDown() override {
        // The dispatcher was given the bare address of a fixture member, so it is taken back
        // before the fixture goes away.
        TouchDispatcher::instance()->removeReceiver(&rec);
        EngineTest::TearDown();
    }
    IdRecorder rec;
};

const Uint32 kDown = SDL_FINGERDOWN, kMove = SDL_FINGERMOTION, kUp = SDL_FINGERUP;
// SDL marks its copies with all-ones ids of different widths: 4294967295 as a 32-bit mouse id, -1
// as a 64-bit touch id. Both fit in a long long, and the casts in push turn them back into SDL's
// own values.
const long long kTouchMouse = (long long)SDL_TOUCH_MOUSEID, kMouseTouch = (long long)SDL_MOUSE_TOUCHID;

struct TouchCase {
    const char* name;
    std::vector<Ev> events;
    std::vector<std::string> want;
};

}  // namespace

// Window points: x = fraction x 200, y = 300 - fraction x 300.
TEST_F(PhoneEventsTest, FingersAreTouchesOfTheirOwnAndEachEndsOnce) {
    // The wanted ids follow one rule: the mouse is 0 and a finger takes the lowest free number
    // from 1. In the second case finger 7 of device 1 gets 1 and finger 7 of device 2 gets 2; the
    // first lifts, so finger 8 gets 1 again. A finger coming down twice ends at the new place,
    // 20,270, before it begins there. Mouse pixels only flip: y 20 becomes 280.
    const std::vector<TouchCase> cases = {
        {"two fingers at once",
         {{'f', kDown, 1, 7, 0.1f, 0.1f},
          {'f', kDown, 1, 9, 0.5f, 0.5f},
          {'f', kMove, 1, 9, 0.6f, 0.5f},
          {'f', kMove, 1, 7, 0.2f, 0.1f},
          {'f', kUp, 1, 7, 0.2f, 0.1f},
          {'f', kUp, 1, 9, 0.6f, 0.5f},
          {'f', kUp, 1, 9, 0.6f, 0.5f}},  // a second up of a finger that is gone
         {"began #1 20,270", "began #2 100,150", "moved #2 120,150", "moved #1 40,270", "ended #1 40,270",
          "ended #2 120,150"}},
        {"an id freed is taken again; the same finger id on two devices is two fingers",
         {{'f', kDown, 1, 7, 0.5f, 0.5f},
          {'f', kDown, 2, 7, 0.5f, 0.5f},
          {'f', kUp, 1, 7, 0.5f, 0.5f},
          {'f', kDown, 1, 8, 0.0f, 0.0f},
          {'f', kUp, 2, 7, 0.5f, 0.5f},
          {'f', kUp, 1, 8, 0.0f, 0.0f}},
         {"began #1 100,150", "began #2 100,150", "ended #1 100,150", "began #1 0,300", "ended #2 100,150",
          "ended #1 0,300"}},
        {"SDL's mouse copy of a finger is not a second touch",
         {{'f', kDown, 1, 7, 0.5f, 0.5f},
          {'m', SDL_MOUSEBUTTONDOWN, kTouchMouse, 0, 100, 150},
          {'m', SDL_MOUSEMOTION, kTouchMouse, 0, 110, 150},
          {'m', SDL_MOUSEBUTTONUP, kTouchMouse, 0, 110, 150},
          {'f', kUp, 1, 7, 0.5f, 0.5f}},
         {"began #1 100,150", "ended #1 100,150"}},
        {"SDL's finger copy of the mouse is not a second touch; the mouse stays touch 0",
         {{'m', SDL_MOUSEBUTTONDOWN, 0, 0, 10, 20},
          {'f', kDown, kMouseTouch, 0, 0.05f, 0.07f},
          {'m', SDL_MOUSEMOTION, 0, 0, 12, 20},
          {'f', kMove, kMouseTouch, 0, 0.06f, 0.07f},
          {'f', kUp, kMouseTouch, 0, 0.06f, 0.07f},
          {'m', SDL_MOUSEBUTTONUP, 0, 0, 12, 20}},
         {"began #0 10,280", "moved #0 12,280", "ended #0 12,280"}},
        {"a finger that comes down again without its up ends first; a move of no finger is nothing",
         {{'f', kMove, 1, 3, 0.5f, 0.5f},
          {'f', kDown, 1, 7, 0.5f, 0.5f},
          {'f', kDown, 1, 7, 0.1f, 0.1f},
          {'f', kUp, 1, 7, 0.1f, 0.1f}},
         {"began #1 100,150", "ended #1 20,270", "began #1 20,270", "ended #1 20,270"}},
        {"fingers held when the game leaves the screen are cancelled, and their late ups are nothing",
         {{'f', kDown, 1, 7, 0.5f, 0.5f},
          {'m', SDL_MOUSEBUTTONDOWN, 0, 0, 10, 20},
          {'a', SDL_APP_WILLENTERBACKGROUND},
          {'f', kUp, 1, 7, 0.5f, 0.5f},
          {'m', SDL_MOUSEBUTTONUP, 0, 0, 10, 20},
          {'a', SDL_APP_DIDENTERFOREGROUND}},
         {"began #1 100,150", "began #0 10,280", "cancelled #1 100,150", "cancelled #0 10,280"}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        rec.events.clear();
        for (const Ev& e : c.events) push(e);
        // The whole case is queued before this single frame, so the order of the lines comes from
        // the queue and not from frame timing.
        Platform::frame();
        EXPECT_EQ(rec.events, c.want);
    }
}

TEST_F(PhoneEventsTest, LifecycleAndRenderResetsReachThePlatform) {
    // Nothing here hands the app to the platform; the test relies on its construction being enough
    // for the callbacks to find it.
    CountingApp app;
    int reinits = 0;
    Platform::setRendererReinit([&] { ++reinits; });
    TextureCache* cache = TextureCache::instance();
    // This Ref is the one difference between the two pictures: the second is left to the cache
    // alone, and the low-memory step must tell them apart.
    Ref<Texture> held(cache->addImage("MainMenu/play.png"));
    ASSERT_TRUE(held);
    ASSERT_TRUE(cache->addImage("MainMenu/more_fun.png"));
    SettingsStore::instance()->setInteger("phone-events", 1);

    struct Step {
        Uint32 type;
        // Totals expected after the step, not changes: the second reset wants reinits 2.
        int background, foreground, reinits;
        const char* line;
    };
    const std::vector<Step> steps = {
        {SDL_APP_WILLENTERBACKGROUND, 1, 0, 0, "platform: the game goes to the background"},
        {SDL_APP_WILLENTERBACKGROUND, 1, 0, 0, nullptr},  // already there: not twice
        {SDL_APP_DIDENTERFOREGROUND, 1, 1, 0, "platform: the game comes back to the foreground"},
        {SDL_APP_LOWMEMORY, 1, 1, 0, "platform: the system is short of memory"},
        {SDL_RENDER_TARGETS_RESET, 1, 1, 1, "platform: the graphics context was reset"},
        {SDL_RENDER_DEVICE_RESET, 1, 1, 2, "platform: the graphics context was reset"},
        {SDL_APP_TERMINATING, 1, 1, 2, "platform: the system ends the game"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        // Emptied for each step, or the line of the first background event would still be found
        // during the repeated one, which must log nothing with "platform:".
        logs.clear();
        push({'a', s.type});
        Platform::frame();
        EXPECT_EQ(app.background, s.background);
        EXPECT_EQ(app.foreground, s.foreground);
        EXPECT_EQ(reinits, s.reinits);
        if (s.line) EXPECT_TRUE(logged(s.line));
        else EXPECT_FALSE(logged("platform:"));
    }
    // Short of memory: the texture no one holds is gone, the held one stays.
    EXPECT_EQ(cache->textureForKey("MainMenu/more_fun.png"), nullptr);
    EXPECT_NE(cache->textureForKey("MainMenu/play.png"), nullptr);
    // The callback holds a reference to the local reinits, so it must be gone before this function
    // returns.
    Platform::setRendererReinit(nullptr);
}
