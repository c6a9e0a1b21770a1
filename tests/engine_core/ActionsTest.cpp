// Action timing to the frame, end states, sequences, repeats and eases.
#include <functional>
#include "CoreFixture.h"

using namespace eng;
using core_test::CoreTest;

namespace {
// The scene holds the node once it is added, so the returned pointer is good for as long as the
// node stays in the scene.
Node* placed(Scene* s, Vec2 at = {0, 0}) {
    Node* n = Node::create();
    n->setPosition(at);
    s->addChild(n);
    return n;
}
}  // namespace

// Every interval action of 0.5 s: not at its end state after 29 frames, at
// it exactly after 30, and gone from the node.
TEST_F(CoreTest, HalfSecondActionsEndExactlyThirtyFramesLater) {
    // Actions are built by functions so that each case gets a fresh one. prepare sets the state
    // the action starts from and atEnd tests the exact end state.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*)> prepare;
        std::function<bool(Node*)> atEnd;
    };
    auto none = [](Node*) {};
    const Case cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5f, {100, 50});
         },
         none, [](Node* n) { return n->getPosition() == Vec2(100, 50); }},
        {"MoveBy",
         [] {
             // Relative to the prepared start: 5 + 10 = 15 and 5 - 20 = -15.
             return MoveBy::create(0.5f, {10, -20});
         },
         [](Node* n) { n->setPosition(5, 5); }, [](Node* n) { return n->getPosition() == Vec2(15, -15); }},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 2, 3); }, none,
         [](Node* n) { return n->getScaleX() == 2 && n->getScaleY() == 3; }},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 2); }, [](Node* n) { n->setScale(1.5f); },
         [](Node* n) { return n->getScale() == 3; }},
        {"RotateTo", [] { return RotateTo::create(0.5f, 350); }, [](Node* n) { n->setRotation(10); },
         [](Node* n) { return std::fabs(n->getRotation() - -10) < 1e-4; }},  // the short way round
        {"RotateBy", [] { return RotateBy::create(0.5f, 90); }, [](Node* n) { n->setRotation(10); },
         [](Node* n) { return n->getRotation() == 100; }},
        {"JumpBy",
         [] {
             // The height of 40 shapes only the way there; after the second jump the node is back
             // on its starting height.
             return JumpBy::create(0.5f, {30, 0}, 40, 2);
         },
         none, [](Node* n) { return n->getPosition() == Vec2(30, 0); }},
        {"JumpTo",
         [] {
             return JumpTo::create(0.5f, {30, 7}, 40, 1);
         },
         none, [](Node* n) { return n->getPosition() == Vec2(30, 7); }},
        {"FadeTo", [] { return FadeTo::create(0.5f, 100); }, none, [](Node* n) { return n->getOpacity() == 100; }},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, none, [](Node* n) { return n->getOpacity() == 0; }},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { return n->getOpacity() == 255; }},
        {"Blink", [] { return Blink::create(0.5f, 3); }, none, [](Node* n) { return n->isVisible(); }},
        {"DelayTime", [] { return DelayTime::create(0.5f); }, none, [](Node*) { return true; }},
        {"Spawn",
         [] {
             // A spawn lasts as long as its longest part. The fade is over after 0.25 s and has to
             // hold its end value until the move is done as well.
             return Spawn::create({MoveTo::create(0.5f, {1, 2}), FadeOut::create(0.25f)});
         },
         none, [](Node* n) { return n->getPosition() == Vec2(1, 2) && n->getOpacity() == 0; }},
    };
    for (const auto& c : cases) {
        Node* n = placed(stage());
        // The start state has to be in place before the action runs, since the relative actions
        // build on it.
        c.prepare(n);
        n->runAction(c.make());
        frames(29);
        // After 29 frames of 1/60 s only 0.483 s have passed, so the action must still be
        // attached.
        EXPECT_EQ(n->numberOfRunningActions(), 1u) << c.name;
        // These two cannot be tested for an early end: the delay has no visible result, and a
        // blinking node may happen to be visible at this moment.
        if (std::string(c.name) != "DelayTime" && std::string(c.name) != "Blink") {
            EXPECT_FALSE(c.atEnd(n)) << c.name << " ended early";
        }
        // Frame 30 completes the 0.5 s. The end state has to be exact for most cases, and the
        // finished action is taken off the node in the same frame.
        frames(1);
        EXPECT_TRUE(c.atEnd(n)) << c.name;
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(CoreTest, SequenceCarriesSurplusTimeAndCallsInOrder) {
    Node* n = placed(stage());
    std::vector<std::string> calls;
    // The calls take no time, so each runs in the frame in which the step before it ends, and the
    // two moves alone make up the 0.5 s.
    n->runAction(Sequence::create({
        CallFunc::create([&] { calls.push_back("start"); }),
        MoveBy::create(0.25f, {10, 0}),
        CallFuncN::create([&](Node* who) { calls.push_back(who == n ? "n" : "other"); }),
        MoveBy::create(0.25f, {0, 10}),
        CallFunc::create([&] { calls.push_back("end"); }),
    }));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    frames(14);
    // 15 frames are 0.25 s. The call behind the first move has run in this same frame, which is
    // why two calls are expected below.
    EXPECT_EQ(n->getPositionX(), 10);  // first move done on frame 15
    EXPECT_NEAR(n->getPositionY(), 0, 1e-4);
    EXPECT_EQ(calls.size(), 2u);
    // Frame 29 in all: the second move is one frame short, so the last call must not have come
    // yet.
    frames(14);
    EXPECT_EQ(calls.size(), 2u);
    frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "n", "end"}));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(CoreTest, SequenceCrossesStepsWithinOneFrame) {
    // Steps shorter than a frame: the surplus of each flows into the next,
    // so three 0.01 s moves and a call all finish in two frames.
    Node* n = placed(stage());
    bool called = false;
    n->runAction(Sequence::create({MoveBy::create(0.01f, {1, 0}), MoveBy::create(0.01f, {1, 0}),
                                   MoveBy::create(0.01f, {1, 0}), CallFunc::create([&] { called = true; })}));
    frames(1);
    // One frame is 0.016667 s. The first move uses 0.01 of it and the remaining 0.006667 carry the
    // second move two thirds of its way.
    EXPECT_FLOAT_EQ(n->getPositionX(), 1 + 0.666667f);
    // Two frames make 0.0333 s, more than the 0.03 s of all three moves, so the call behind them
    // is reached as well.
    frames(1);
    EXPECT_EQ(n->getPositionX(), 3);
    EXPECT_TRUE(called);
}

TEST_F(CoreTest, ToAndFroRepeatedTenTimesEndsAfterTenSecondsAtItsStart) {
    Node* n = placed(stage(), {100, 200});
    // One round takes 1 s. Its second move leads back to the node's own starting point, so each
    // round begins where the one before it began.
    auto* pair = Sequence::create({MoveTo::create(0.5f, {300, 200}), MoveTo::create(0.5f, {100, 200})});
    n->runAction(Repeat::create(pair, 10));
    frames(30);
    EXPECT_EQ(n->getPosition(), Vec2(300, 200));
    // Frame 599, one short of the ten seconds: the repeat must not drop a round or end early.
    frames(569);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frames(1);  // frame 600 = 10 s
    EXPECT_EQ(n->getPosition(), Vec2(100, 200));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(CoreTest, RotateByCycleReturnsToItsAngleEveryCycle) {
    Node* n = placed(stage());
    n->setRotation(5);
    float a = 10;
    // The four turns add up to zero. Starting at 5 the angle reads 15, 5, -5 and 5 after each
    // second, so any drift between cycles would show.
    n->runAction(RepeatForever::create(Sequence::create(
        {RotateBy::create(1, a), RotateBy::create(1, -a), RotateBy::create(1, -a), RotateBy::create(1, a)})));
    frames(60);
    EXPECT_FLOAT_EQ(n->getRotation(), 15);
    frames(120);
    EXPECT_FLOAT_EQ(n->getRotation(), -5);
    for (int cycle = 0; cycle < 3; ++cycle) {
        // 180 frames of the first cycle have already run, so it needs only 60 more; each later
        // cycle takes the full 240.
        frames(cycle == 0 ? 60 : 240);
        EXPECT_NEAR(n->getRotation(), 5, 1e-4) << "cycle " << cycle;
    }
    EXPECT_EQ(n->numberOfRunningActions(), 1u);  // for ever
}

TEST_F(CoreTest, ScaleByReverseUndoesTheScale) {
    Node* n = placed(stage());
    n->setScale(1.5f);
    auto* grow = ScaleBy::create(0.5f, 2, 4);
    // reverse() returns a more general type than a sequence accepts, hence the cast. The reverse
    // of a timed action is itself timed, so the cast holds.
    n->runAction(Sequence::create({grow, static_cast<FiniteTimeAction*>(grow->reverse())}));
    frames(30);
    // The factors multiply the current scale: 1.5 * 2 = 3 and 1.5 * 4 = 6. The reverse applies 1/2
    // and 1/4 and ends at 1.5 on both axes.
    EXPECT_FLOAT_EQ(n->getScaleX(), 3);
    EXPECT_FLOAT_EQ(n->getScaleY(), 6);
    frames(30);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1.5f);
    // Reverses of moves and sequences run backwards in order.
    n->setPosition(0, 0);
    // Right 10 and up 5; reversed, this has to be down 5 and then left 10. Four steps of 0.25 s
    // take the 60 frames below.
    auto* path = Sequence::create({MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {0, 5})});
    n->runAction(Sequence::create({path, static_cast<FiniteTimeAction*>(path->reverse())}));
    frames(60);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(CoreTest, RepeatForeverKeepsItsRhythm) {
    Node* n = placed(stage());
    int calls = 0;
    n->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })})));
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    // Brings the total to 360 frames, or 6 s, which at 0.5 s a round gives 12 calls. Time lost at
    // the joins would add up and make the count fall short.
    frames(6 * 60 - 30);
    EXPECT_EQ(calls, 12);
    // An endless action never leaves by itself. Stopping it must silence it for good, so the count
    // stays at 12 for another second.
    n->stopAllActions();
    frames(60);
    EXPECT_EQ(calls, 12);
}

TEST_F(CoreTest, EaseCurvesStartAndEndExactly) {
    using Maker = std::function<Action*(IntervalAction*)>;
    const std::pair<const char*, Maker> eases[] = {
        {"BackIn", [](IntervalAction* a) { return EaseBackIn::create(a); }},
        {"BackOut", [](IntervalAction* a) { return EaseBackOut::create(a); }},
        {"BackInOut", [](IntervalAction* a) { return EaseBackInOut::create(a); }},
        {"ElasticIn", [](IntervalAction* a) { return EaseElasticIn::create(a); }},
        {"ElasticOut", [](IntervalAction* a) { return EaseElasticOut::create(a, 0.45f); }},
        {"ElasticInOut", [](IntervalAction* a) { return EaseElasticInOut::create(a); }},
        {"BounceIn", [](IntervalAction* a) { return EaseBounceIn::create(a); }},
        {"BounceOut", [](IntervalAction* a) { return EaseBounceOut::create(a); }},
        {"BounceInOut", [](IntervalAction* a) { return EaseBounceInOut::create(a); }},
    };
    for (const auto& [name, make] : eases) {
        Node* n = placed(stage(), {0, 0});
        // The same plain move for each curve, so that differences on the way come from the ease
        // alone.
        Action* eased = make(MoveTo::create(0.5f, {100, 0}));
        ASSERT_NE(eased, nullptr) << name;
        n->runAction(eased);
        // Sets the progress to 0 by hand. This is possible only after runAction has given the
        // action its target, and the curve has to give exactly the starting point.
        eased->update(0);
        EXPECT_EQ(n->getPositionX(), 0) << name;
        frames(10);
        // After 10 of 30 frames a plain move would stand at 33.3. More than one point away from
        // that shows that the curve is really applied.
        EXPECT_GT(std::fabs(n->getPositionX() - 100.0f / 3), 1) << name << " is not eased";
        frames(20);
        EXPECT_EQ(n->getPositionX(), 100) << name;
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << name;
    }
    // Out curves overshoot or bounce before settling; in curves lag.
    Node* m = placed(stage(), {0, 0});
    m->runAction(EaseBackOut::create(MoveTo::create(1, {100, 0})));
    // 45 of 60 frames: at three quarters of the time the node is already past its goal and has yet
    // to come back.
    frames(45);
    EXPECT_GT(m->getPositionX(), 100);
}

TEST_F(CoreTest, EasedSequenceRunsEveryStep) {
    Node* n = placed(stage());
    int called = 0;
    // The bounce curve reaches the end early and falls back before it settles, so the second move
    // runs partly backwards. The call between the moves must still happen only once.
    n->runAction(EaseBounceOut::create(Sequence::create(
        {MoveTo::create(0.25f, {50, 0}), CallFunc::create([&] { ++called; }), MoveTo::create(0.25f, {50, 80})})));
    frames(30);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(n->getPosition(), Vec2(50, 80));
}

TEST_F(CoreTest, InstantActionsAndRemoveSelf) {
    Scene* s = stage();
    bool destroyed = false;
    // The flag is set when the node is destroyed, which the test can read after the pointer itself
    // is no longer usable.
    Node* n = core_test::Named::make("n", &destroyed);
    s->addChild(n);
    std::vector<std::string> calls;
    // Hide, the call and Show take no time and all run in the first frame. Only the call in
    // between can see the node hidden.
    n->runAction(Sequence::create({Hide::create(),
                                   CallFunc::create([&] { calls.push_back(n->isVisible() ? "shown" : "hidden"); }),
                                   Show::create(), DelayTime::create(0.1f), RemoveSelf::create()}));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden"}));
    EXPECT_TRUE(n->isVisible());
    // The delay of 0.1 s lasts six frames and began during the first one, so it has run out by now
    // and the node has removed itself. n must not be used from here on.
    frames(6);
    EXPECT_TRUE(destroyed);  // removed, cleaned up and released at the end of its frame
    EXPECT_EQ(s->getChildrenCount(), 0u);
}

TEST_F(CoreTest, ActionsAddedWhileActionsRunStartOnTheNextFrame) {
    Node* n = placed(stage());
    Node* other = placed(stage());
    // The call adds one action to another node and one to the very node whose actions are being
    // stepped, so both ways of changing the running set are covered.
    n->runAction(CallFunc::create([&] {
        other->runAction(MoveBy::create(0.5f, {30, 0}));
        n->runAction(MoveBy::create(0.5f, {0, 30}));
    }));
    // The first frame is spent on the call, which leaves the new moves 29 of their 30 frames; the
    // extra frame below completes them.
    frames(30);
    EXPECT_LT(other->getPositionX(), 30);
    EXPECT_LT(n->getPositionY(), 30);
    frames(1);
    EXPECT_EQ(other->getPositionX(), 30);
    EXPECT_EQ(n->getPositionY(), 30);
}

TEST_F(CoreTest, TaggedActionsCanBeFoundAndStopped) {
    Node* n = placed(stage());
    // runAction hands back the action it was given, so it can be tagged after it has been started.
    Action* a = n->runAction(MoveBy::create(1, {10, 0}));
    a->setTag(7);
    n->runAction(RotateBy::create(1, 10));
    EXPECT_EQ(n->getActionByTag(7), a);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    // Only the tagged move is gone. The rotation goes on and ends at 10, while the node has not
    // moved at all.
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getRotation(), 10);
}

TEST_F(CoreTest, AnimateShowsFramesInTurnAndRestoresTheFirst) {
    // Each texture is one row of w pixels with four bytes each. The sprite checks compare the
    // texture pointers, so the picture content does not matter.
    auto tex = [](int w) { return Texture::createWithRGBA(w, 1, std::vector<uint8_t>(size_t(w) * 4, 255), 1); };
    Texture* original = tex(1);
    Texture* f1 = tex(2);
    Texture* f2 = tex(3);
    Sprite* sprite = Sprite::createWithTexture(original);
    stage()->addChild(sprite);
    Animation* anim = Animation::create();
    anim->addFrame(f1);
    anim->addFrame(f2);
    anim->setDelayPerUnit(0.25f);
    anim->setLoops(2);
    anim->setRestoreOriginalFrame(true);
    // Two frames of 0.25 s shown in two loops: 2 * 0.25 * 2 = 1 s, or 60 frames.
    EXPECT_FLOAT_EQ(anim->totalDuration(), 1);
    sprite->runAction(Animate::create(anim));
    // The first picture appears with the first frame and not only after a delay.
    frames(1);
    EXPECT_EQ(sprite->getTexture(), f1);
    // Frame 16 stands at 0.267 s, just past the change at 0.25 s. The next check falls on frame
    // 31, at 0.517 s, just past the start of the second loop.
    frames(15);
    EXPECT_EQ(sprite->getTexture(), f2);
    frames(15);
    EXPECT_EQ(sprite->getTexture(), f1);  // second loop
    // Frame 59, the last one before the end, still shows the second picture. Frame 60 ends the
    // animation and brings the original texture back.
    frames(28);
    EXPECT_EQ(sprite->getTexture(), f2);
    frames(1);
    EXPECT_EQ(sprite->getTexture(), original);
}
