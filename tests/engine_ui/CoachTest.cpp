// The coach: when the hand comes (idle time, touches to no effect), how its
// pauses grow, what sends it away, where it is drawn, and that it never takes
// a touch from the scene.
#include "UiTestUtil.h"

using namespace eng;

namespace {

class CoachTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string hand = ui_test::writePng(writableDir, "hand.png", 40, 50, Color4B(255, 255, 255, 255));
        std::string box = ui_test::writePng(writableDir, "box.png", 100, 60, Color4B(200, 0, 0, 255));
        scene = ui_test::runScene();
        holder = Node::create();
        holder->setPosition(100, 200);
        holder->setScale(2);  // the design screen fitted into a bigger window
        scene->addChild(holder);
        target = Sprite::create(box);
        target->setPosition(50, 40);
        holder->addChild(target);
        coach = Coach::create(hand);
        scene->addChild(coach, 1000);
        coach->setDescription([this](Hint& h) {
            if (!available) return false;
            h.gesture = gesture;
            h.target = target;
            h.path = path;
            return true;
        });
        coach->setBlocked([this] { return blocked; });
        frames(1);
    }
    // A tap that the scene does not count as progress.
    void idleTap(Vec2 p = {600, 900}) {
        Platform::touchDown(p);
        frames(1);
        Platform::touchUp(p);
        frames(1);
    }
    Vec2 handInWorld() const { return coach->convertToWorldSpace(coach->hand()->getPosition()); }

    Scene* scene = nullptr;
    Node* holder = nullptr;
    Sprite* target = nullptr;
    Coach* coach = nullptr;
    bool available = true, blocked = false;
    Gesture gesture = Gesture::Tap;
    std::vector<Vec2> path;
};

TEST_F(CoachTest, ComesAfterTheIdleTimeAndGoesAtTheFirstUsefulTouch) {
    seconds(Coach::kIdleDelay - 0.2f);
    EXPECT_FALSE(coach->isShowing());
    EXPECT_FALSE(coach->hand()->isVisible());
    seconds(0.3f);
    ASSERT_TRUE(coach->isShowing());
    EXPECT_TRUE(coach->hand()->isVisible());
    seconds(0.8f);  // glided in: the fingertip on the target's centre, in window terms
    Vec2 centre = holder->convertToWorldSpace(Vec2(50, 40));
    EXPECT_NEAR(handInWorld().x, centre.x, 1.0f);
    EXPECT_NEAR(handInWorld().y, centre.y, 1.0f);
    EXPECT_NEAR(coach->hand()->getScale(), 2.0f, 0.4f);  // under the target's scale (pressing shrinks it a little)

    coach->progress();
    EXPECT_FALSE(coach->isShowing());
    EXPECT_FALSE(coach->hand()->isVisible());
    seconds(Coach::kIdleDelay - 0.2f);
    EXPECT_FALSE(coach->isShowing());
    seconds(0.3f);
    EXPECT_TRUE(coach->isShowing()) << "back after the next idle time";
    EXPECT_EQ(coach->timesShown(), 2);
}

TEST_F(CoachTest, RepeatsWithGrowingPausesUntilProgressResetsThem) {
    std::vector<float> starts;
    bool was = false;
    for (int f = 0; f < 60 * 60; ++f) {
        frames(1);
        if (coach->isShowing() && !was) starts.push_back(f / 60.0f);
        was = coach->isShowing();
    }
    ASSERT_GE(starts.size(), 4u);
    float lastGap = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        const float gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, lastGap - 0.05f) << "showing " << i;
        lastGap = gap;
    }
    EXPECT_GT(starts[3] - starts[2], starts[1] - starts[0] + 2.0f);
    EXPECT_LE(coach->currentPause(), Coach::kLongestPause);
    coach->progress();
    EXPECT_FLOAT_EQ(coach->currentPause(), Coach::kIdleDelay);
}

TEST_F(CoachTest, ThreeTouchesToNoEffectCallTheHandAtOnce) {
    idleTap();
    idleTap();
    EXPECT_FALSE(coach->isShowing());
    idleTap();
    frames(1);
    EXPECT_TRUE(coach->isShowing());

    // A touch that did something is no miss, and it takes the hand away.
    coach->progress();
    idleTap();
    Platform::touchDown({600, 900});
    frames(1);
    coach->progress();  // the scene answered this one
    Platform::touchUp({600, 900});
    frames(2);
    idleTap();
    frames(1);
    EXPECT_FALSE(coach->isShowing()) << "two misses and a useful touch do not call the hand";
}

TEST_F(CoachTest, NeverOverACoverAndNotWhileTheSceneHasNothingToAsk) {
    struct Case {
        const char* name;
        bool available, blocked;
    };
    for (const Case& c : {Case{"an overlay is open", true, true}, Case{"nothing to do", false, false}}) {
        SCOPED_TRACE(c.name);
        coach->progress();
        seconds(Coach::kIdleDelay + 0.2f);
        ASSERT_TRUE(coach->isShowing());
        available = c.available;
        blocked = c.blocked;
        frames(1);
        EXPECT_FALSE(coach->isShowing()) << "goes at once";
        EXPECT_FALSE(coach->hand()->isVisible());
        for (int i = 0; i < 4; ++i) idleTap();
        seconds(3 * Coach::kLongestPause);
        EXPECT_FALSE(coach->isShowing()) << "neither shown nor counting touches";
        available = true;
        blocked = false;
        seconds(Coach::kIdleDelay - 0.2f);
        EXPECT_FALSE(coach->isShowing()) << "the wait starts when the cover has gone";
        seconds(0.3f);
        EXPECT_TRUE(coach->isShowing());
    }
    // A target hidden while the hand is on it takes the hand along; hidden
    // (a button not yet shown) it asks nothing either.
    coach->progress();
    seconds(Coach::kIdleDelay + 0.2f);
    ASSERT_TRUE(coach->isShowing());
    holder->setVisible(false);
    frames(1);
    EXPECT_FALSE(coach->isShowing());
    EXPECT_FALSE(coach->hand()->isVisible());
    holder->setVisible(true);
    target->setVisible(false);
    seconds(2 * Coach::kIdleDelay);
    EXPECT_FALSE(coach->isShowing());
}

TEST_F(CoachTest, EveryGestureEndsWhereItsPathSaysAndNeverTakesATouch) {
    // A receiver under the coach sees every touch the player makes while the hand moves.
    int began = 0;
    struct Counter : StandardTouchReceiver {
        int& n;
        explicit Counter(int& c) : n(c) {}
        void onTouchesBegan(const TouchSet&) override { ++n; }
    } counter(began);
    TouchDispatcher::instance()->addStandardReceiver(&counter, 0);

    struct Case {
        Gesture gesture;
        std::vector<Vec2> path;
    };
    for (const Case& c : {Case{Gesture::Tap, {}}, Case{Gesture::Rub, {{20, 40}, {80, 40}}},
                          Case{Gesture::Drag, {{150, 40}, {150, 150}}}, Case{Gesture::HoldMove, {{-60, 0}, {0, 90}}}}) {
        SCOPED_TRACE(static_cast<int>(c.gesture));
        gesture = c.gesture;
        path = c.path;
        coach->progress();
        seconds(Coach::kIdleDelay + 0.1f);
        ASSERT_TRUE(coach->isShowing());
        std::vector<Vec2> seen;
        int guard = 0;
        while (coach->isShowing() && guard++ < 60 * 10) {
            frames(1);
            seen.push_back(handInWorld());
        }
        EXPECT_FALSE(coach->isShowing()) << "one showing lasts a few seconds";
        EXPECT_LT(guard, 60 * 6);
        for (Vec2 p : c.path) {
            Vec2 w = holder->convertToWorldSpace(p);
            bool reached = false;
            for (Vec2 s : seen) reached = reached || s.distance(w) < 2.0f;
            EXPECT_TRUE(reached) << "the finger passes (" << p.x << ", " << p.y << ")";
        }
        idleTap(holder->convertToWorldSpace(Vec2(50, 40)));
    }
    EXPECT_EQ(began, 4) << "the coach never swallows a touch";
    TouchDispatcher::instance()->removeReceiver(&counter);
}

}  // namespace
