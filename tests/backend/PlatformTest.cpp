// The headless platform: fixed frame steps, simulated input reaching the
// dispatchers in window points, and the texture content-size rule.
#include <gtest/gtest.h>
#include "InputRecorder.h"
#include "TestSupport.h"

using namespace eng;

namespace {

// Drives the headless platform through whole frames and compares the engine's counters, recorded
// input and texture sizes with exact numbers. The fixture adds nothing to EngineTest, whose
// platform is already running at 768 x 1024 when a test begins; two of the tests start it anew
// with sizes of their own.
class PlatformTest : public salon_test::EngineTest {};


}  // namespace

TEST_F(PlatformTest, HeadlessFramesAdvanceExactlyOneSixtieth) {
    Director* d = Director::instance();
    EXPECT_EQ(d->getFrameSize(), Size(768, 1024));
    unsigned long f0 = d->getTotalFrames();
    double t0 = d->getTotalTime();
    frames(60);
    seconds(0.5f);
    // 60 frames and half a second of 30 make 90, and 90 / 60 is 1.5 seconds. Differences are taken
    // because the counters need not start at 0.
    EXPECT_EQ(d->getTotalFrames() - f0, 90u);
    EXPECT_NEAR(d->getTotalTime() - t0, 1.5, 1e-5);
    // Comes last, as after end() the next frame reports false.
    d->end();
    EXPECT_FALSE(Platform::frame());
}

TEST_F(PlatformTest, TapDragAndKeysReachTheDispatchers) {
    Recorder rec;
    TouchDispatcher::instance()->addTargetedReceiver(&rec, 0, true);
    KeypadDispatcher::instance()->addReceiver(&rec);
    frames(1);
    tap(100, 900);
    Platform::drag({{10, 10}, {20, 10}, {30, 10}});
    Platform::backKey();
    Platform::menuKey();
    std::vector<std::string> want = {"began 100,900", "ended 100,900", "began 10,10", "moved 20,10",
                                     "moved 30,10",   "ended 30,10",   "back",        "menu"};
    // Three drag points give a begin, two moves and an end that repeats the last point.
    EXPECT_EQ(rec.events, want);
    // The tap's down and up lie one frame apart; the drag moves once a frame.
    ASSERT_EQ(rec.frames.size(), 6u);
    // Only touches record a frame: 0 and 1 are the tap, 2 to 5 the drag, and the keys add none.
    EXPECT_EQ(rec.frames[1] - rec.frames[0], 1u);
    EXPECT_EQ(rec.frames[3] - rec.frames[2], 1u);
    EXPECT_EQ(rec.frames[4] - rec.frames[3], 1u);
    TouchDispatcher::instance()->removeReceiver(&rec);
    KeypadDispatcher::instance()->removeReceiver(&rec);
}

TEST_F(PlatformTest, TextureContentSizeFollowsTheScaleFactor) {
    // A 100 x 50 picture file.
    std::vector<uint8_t> px(size_t{100} * 50 * 4, 255);
    Ref<Image> img(Image::create());
    ASSERT_TRUE(img->initWithRGBA(100, 50, px.data()));
    std::string path = writableDir + "pic.png";
    ASSERT_TRUE(img->saveToFile(path, false));

    struct Case {
        int w, h;
        float factor;
    };
    for (Case c : {Case{768, 1024, 1.0f}, Case{600, 1024, 1.0f}, Case{1536, 2048, 0.5f}, Case{768, 2048, 0.5f}}) {
        Platform::shutdown();
        PlatformOptions o;
        o.width = c.w;
        o.height = c.h;
        ASSERT_TRUE(Platform::start(o));
        // What the game's launch does: the factor from the frame height alone.
        Director* d = Director::instance();
        // Set before the picture loads, as its content size depends on it: at height 2048 the
        // factor is 0.5, so 100 x 50 pixels become 200 x 100. The width plays no part.
        d->setContentScaleFactor(1024.0f / d->getFrameSize().height);
        EXPECT_FLOAT_EQ(d->getContentScaleFactor(), c.factor);
        // A texture still cached from the previous case would bring its old content size along.
        TextureCache::instance()->removeAllTextures();
        Texture* t = TextureCache::instance()->addImage(path);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getContentSize(), Size(100 / c.factor, 50 / c.factor)) << c.w << "x" << c.h;
        frames(1);
    }
}

TEST_F(PlatformTest, StartRejectsBadSizesAndRestarts) {
    PlatformOptions o;
    o.width = 0;
    EXPECT_FALSE(Platform::start(o));
    o.width = 320;
    o.height = 480;
    // Started without a shutdown first, unlike the test above, so start itself has to replace the
    // running platform.
    ASSERT_TRUE(Platform::start(o));
    EXPECT_TRUE(Platform::isHeadless());
    EXPECT_EQ(Director::instance()->getFrameSize(), Size(320, 480));
    frames(3);
}
