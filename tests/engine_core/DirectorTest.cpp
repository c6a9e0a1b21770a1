// The director: scene swaps, transitions, pause, the notification node and
// the content scale factor.
#include "CoreFixture.h"

using namespace eng;
using core_test::CoreTest;
using core_test::Named;
using core_test::RecordingRenderer;

namespace {
// A scene that records its lifecycle and its destruction.
struct TrackedScene : Scene {
    std::vector<std::string>* log = nullptr;
    // The flags passed in are locals of the tests, and the destructor writes through this pointer,
    // so a scene given one must die before its test body returns. Scenes that live on until
    // TearDown get none.
    bool* destroyed = nullptr;
    // Built with new, so init() has to be called by hand. After the autorelease the caller holds
    // no reference of its own: the scene survives the next drain of the pool only if the director
    // or a transition has retained it.
    static TrackedScene* make(const std::string& name, std::vector<std::string>* events, bool* destroyed = nullptr) {
        auto* s = new TrackedScene();
        s->init();
        s->setName(name);
        s->log = events;
        s->destroyed = destroyed;
        s->autorelease();
        return s;
    }
    ~TrackedScene() override {
        if (destroyed) *destroyed = true;
    }
    // The three overrides log before they call the base, so a scene's own entry comes ahead of
    // whatever the base call sets off.
    void onEnter() override {
        log->push_back(getName() + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log->push_back(getName() + ".finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log->push_back(getName() + ".exit");
        Scene::onExit();
    }
    // Puts the scene itself into the draw record, so a transition test can tell which scene was
    // shown without adding a named child to it.
    void draw(Renderer& r, const AffineTransform&, uint8_t) override {
        if (auto* rec = dynamic_cast<RecordingRenderer*>(&r)) rec->drawn.push_back(getName());
    }
};

// The scenes log into the fixture, which outlives the director's reset.
class SceneTest : public CoreTest {
protected:
    std::vector<std::string> events;
};
}  // namespace

TEST_F(SceneTest, ScenesAreWindowSizedAndPlacedByTheirCorner) {
    Scene* s = Scene::create();
    EXPECT_EQ(s->getContentSize(), Size(768, 1024));
    // With the anchor not honoured the box starts at the position, here (0, 0), whatever the
    // anchor point is.
    EXPECT_FALSE(s->isAnchorHonoured());
    Rect box = s->boundingBox();
    EXPECT_EQ(box, Rect(0, 0, 768, 1024));
}

TEST_F(SceneTest, ReplaceSceneSwapsAtTheStartOfTheNextFrame) {
    bool oldGone = false;
    d->runWithScene(TrackedScene::make("old", &events, &oldGone));
    // The first scene enters and finishes at once, before any frame has run; a replacement waits
    // for the next step.
    EXPECT_EQ(events, (std::vector<std::string>{"old.enter", "old.finish"}));
    Scene* next = TrackedScene::make("new", &events);
    d->replaceScene(next);
    EXPECT_EQ(d->getRunningScene()->getName(), "old");
    frames(1);
    EXPECT_EQ(d->getRunningScene(), next);
    // The old scene exits before the new one enters. Under a transition the order is reversed,
    // because both scenes have to be live at the same time.
    EXPECT_EQ(events, (std::vector<std::string>{"old.enter", "old.finish", "old.exit", "new.enter", "new.finish"}));
    // Destroyed within the same step as the swap, not a frame later.
    EXPECT_TRUE(oldGone);
}

TEST_F(SceneTest, TransitionsReplaceAndDestroyTheOldScene) {
    struct Case {
        const char* name;
        std::function<Scene*(Scene*)> wrap;
    };
    const Case cases[] = {
        {"fade", [](Scene* in) { return FadeTransition::create(0.5f, in, Color3B::white()); }},
        {"move-in left", [](Scene* in) { return MoveInTransition::create(0.5f, in, Side::Left); }},
        {"move-in right", [](Scene* in) { return MoveInTransition::create(0.5f, in, Side::Right); }},
    };
    for (const auto& c : cases) {
        // The previous case leaves its incoming scene running, so each case starts from a reset
        // director. The log is cleared after the reset, so that nothing the leftover scene writes
        // on its way out reaches this case.
        d->reset();
        events.clear();
        bool oldGone = false, transitionGone = false;
        d->runWithScene(TrackedScene::make("old", &events, &oldGone));
        Node* oldChild = Node::create();
        d->getRunningScene()->addChild(oldChild);
        int oldTicks = 0;
        oldChild->schedule("tick", [&](float) { ++oldTicks; });
        // Drops the old scene's enter and finish, so the expectations below start at the swap.
        events.clear();
        Scene* incoming = TrackedScene::make("new", &events);
        Scene* t = c.wrap(incoming);
        ASSERT_NE(t, nullptr) << c.name;
        t->addChild(Named::make("marker", &transitionGone));  // dies with the transition
        d->replaceScene(t);
        frames(1);
        EXPECT_EQ(d->getRunningScene(), t) << c.name;
        EXPECT_FALSE(TouchDispatcher::instance()->isEnabled()) << c.name;
        // The incoming scene has entered but not finished, and the old one has not exited: those
        // two events wait for the end of the transition.
        EXPECT_EQ(events, (std::vector<std::string>{"new.enter"})) << c.name;
        // At 1/60 s a step, 0.5 s is 30 steps. The step that made the swap counts as the first,
        // these 28 bring it to 29 with the old scene still alive, and the next one completes it.
        frames(28);
        EXPECT_FALSE(oldGone) << c.name;
        frames(1);  // 0.5 s after the swap
        EXPECT_EQ(d->getRunningScene(), incoming) << c.name;
        EXPECT_EQ(events, (std::vector<std::string>{"new.enter", "old.exit", "new.finish"})) << c.name;
        EXPECT_TRUE(TouchDispatcher::instance()->isEnabled()) << c.name;
        // A move-in shifts the incoming scene while it runs, so it has to end at the origin.
        EXPECT_EQ(incoming->getPosition(), Vec2(0, 0)) << c.name;
        EXPECT_TRUE(oldGone) << c.name;
        EXPECT_TRUE(transitionGone) << c.name;
        // The child died with its scene, so its scheduled call must be gone too; the count is
        // taken here and must not rise over five more frames.
        int ticks = oldTicks;
        frames(5);
        EXPECT_EQ(oldTicks, ticks) << c.name << ": the old scene's calls stopped";
    }
}

TEST_F(SceneTest, TransitionsDrawTheirScenesInTurn) {
    RecordingRenderer rec;
    d->setRenderer(&rec);
    d->runWithScene(TrackedScene::make("old", &events));
    Scene* incoming = TrackedScene::make("new", &events);
    d->replaceScene(FadeTransition::create(1, incoming));
    frames(1);
    // The record is cleared at the start of each frame, so it shows the last frame alone. One step
    // into the fade that is still the old scene.
    EXPECT_EQ(rec.drawn, (std::vector<std::string>{"old"}));
    frames(30);
    // Step 31 of 60 is past the middle, so the incoming scene has taken over.
    EXPECT_EQ(rec.drawn, (std::vector<std::string>{"new"}));
    // The quad count adds up over all frames, as beginFrame clears only the names.
    // TrackedScene::draw issues no triangles, so the count has to come from elsewhere.
    EXPECT_GT(rec.quads, 0);  // the veil
    frames(29);
    // 1 + 30 + 29 = 60 steps, the whole second of the fade.
    EXPECT_EQ(d->getRunningScene(), incoming);

    Scene* third = TrackedScene::make("third", &events);
    d->replaceScene(MoveInTransition::create(1, third, Side::Top));
    frames(30);
    // Unlike the fade, a move-in draws both scenes in one frame, the outgoing one first so that
    // the incoming one covers it.
    EXPECT_EQ(rec.drawn, (std::vector<std::string>{"new", "third"}));
    // 30 of 60 steps leave half of the 1024 high frame still to travel: 512.
    EXPECT_NEAR(third->getPositionY(), 512, 1e-3) << "halfway down from the top";
}

// While the fade's colour is whole nothing under it is drawn; on either
// side of that moment the scenes show through.
TEST_F(SceneTest, NothingIsDrawnUnderTheFadesWholeColour) {
    RecordingRenderer rec;
    d->setRenderer(&rec);
    d->runWithScene(TrackedScene::make("old", &events));
    d->replaceScene(FadeTransition::create(1, TrackedScene::make("new", &events)));
    std::vector<int> hidden;
    // Stops at step 59, one short of the end of the 1 s fade, so each sample is taken while the
    // transition is running.
    for (int f = 1; f < 60; ++f) {
        frames(1);
        // An empty record means neither scene was drawn. In the other steps exactly one may be:
        // the fade must not draw both.
        if (rec.drawn.empty()) hidden.push_back(f);
        else EXPECT_EQ(rec.drawn.size(), 1u) << f;
    }
    ASSERT_FALSE(hidden.empty());
    // At most two of the 59 steps may be blank, and the first of them must be step 29, 30 or 31,
    // next to the middle of 60.
    EXPECT_LE(hidden.size(), 2u);
    EXPECT_NEAR(hidden.front(), 30, 1);
    d->setRenderer(nullptr);
}

TEST_F(SceneTest, ReplacingDuringATransitionEndsItCleanly) {
    bool oldGone = false, midGone = false;
    d->runWithScene(TrackedScene::make("old", &events, &oldGone));
    d->replaceScene(MoveInTransition::create(0.5f, TrackedScene::make("mid", &events, &midGone), Side::Right));
    // A third of the way through: 10 of the 30 steps that 0.5 s takes.
    frames(10);
    Scene* last = TrackedScene::make("last", &events);
    d->replaceScene(last);
    frames(1);
    EXPECT_EQ(d->getRunningScene(), last);
    EXPECT_TRUE(oldGone);
    // The middle scene had entered but its transition never completed, so it must go together with
    // the old one in the step that brings in the last scene. Touches, switched off by the
    // transition, must come back as well.
    EXPECT_TRUE(midGone);
    EXPECT_TRUE(TouchDispatcher::instance()->isEnabled());
}

TEST_F(SceneTest, PausedDirectorStillDrawsButNothingMoves) {
    RecordingRenderer rec;
    d->setRenderer(&rec);
    Node* n = Named::make("n");
    stage()->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    d->pause();
    EXPECT_TRUE(d->isPaused());
    frames(20);
    // 60 units in 1 s is one unit a step: 10 before the pause and none in the 20 paused steps.
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    // 10 + 20: paused steps still reach the renderer.
    EXPECT_EQ(rec.frames, 30);
    d->resume();
    frames(50);
    // The 50 steps left complete the move; the paused time is not caught up.
    EXPECT_EQ(n->getPositionX(), 60);
    d->end();
    EXPECT_TRUE(d->isEnded());
}

TEST_F(SceneTest, NotificationNodeIsVisitedAfterTheSceneEveryFrame) {
    RecordingRenderer rec;
    d->setRenderer(&rec);
    stage()->addChild(Named::make("scene-child"));
    Node* banner = Named::make("banner");
    d->setNotificationNode(banner);
    banner->runAction(MoveBy::create(0.5f, {0, 20}));  // it runs, so its actions tick
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_EQ(rec.drawn, (std::vector<std::string>{"scene-child", "banner"}));
    }
    d->replaceScene(Scene::create());
    // The banner belongs to neither scene, so the swap must not stop its action: 3 + 27 = 30 steps
    // make up the 0.5 s and the full 20 units. The new scene has no named nodes, which leaves the
    // banner alone in the record.
    frames(27);
    EXPECT_EQ(rec.drawn, (std::vector<std::string>{"banner"}));
    EXPECT_EQ(banner->getPositionY(), 20);
}

TEST_F(SceneTest, ContentScaleFactorAndFrameSize) {
    d->setContentScaleFactor(0.5f);
    EXPECT_FLOAT_EQ(d->getContentScaleFactor(), 0.5f);
    // Zero, negative, NaN and infinite factors are refused, and the last good value stays.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        d->setContentScaleFactor(bad);
        EXPECT_FLOAT_EQ(d->getContentScaleFactor(), 0.5f) << bad;
    }
    d->setFrameSize(1536, 2048);
    // The scale factor is still 0.5 here, and neither size is changed by it.
    EXPECT_EQ(d->getWinSize(), Size(1536, 2048));
    EXPECT_EQ(d->getVisibleSize(), Size(1536, 2048));
    d->setFrameSize(0, 100);  // ignored
    // A zero width refuses the call as a whole: the usable height of 100 is not taken either.
    EXPECT_EQ(d->getFrameSize(), Size(1536, 2048));
    d->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 30);
}

TEST_F(SceneTest, ResetDropsScenesAndCounters) {
    bool gone = false;
    d->runWithScene(TrackedScene::make("s", &events, &gone));
    frames(3);
    // Paused and ended on purpose, so that the reset has both flags to clear besides the frame
    // count.
    d->pause();
    d->end();
    d->reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_FALSE(d->isPaused());
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(d->getTotalFrames(), 0u);
    // The action manager still ticks after a reset.
    Node* n = Node::create();
    // The reset left no running scene, so stage() starts a new one. 30 steps then complete the 0.5
    // s move.
    stage()->addChild(n);
    n->runAction(MoveBy::create(0.5f, {5, 0}));
    frames(30);
    EXPECT_EQ(n->getPositionX(), 5);
}
