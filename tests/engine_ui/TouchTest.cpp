// Touch and key dispatch: order, claiming, swallowing, changes made while
// dispatching, cancellation, and layers registering only while they run.
#include <functional>

#include "UiTestUtil.h"

using namespace eng;

namespace {

using Journal = std::vector<std::string>;

struct Targeted : TargetedTouchReceiver {
    Targeted(std::string n, Journal& j, bool claims = true) : name(std::move(n)), journal(j), claims(claims) {}
    bool onTouchBegan(Touch*) override {
        journal.push_back(name + ".began");
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*) override { journal.push_back(name + ".moved"); }
    void onTouchEnded(Touch*) override { journal.push_back(name + ".ended"); }
    void onTouchCancelled(Touch*) override { journal.push_back(name + ".cancelled"); }
    std::string name;
    Journal& journal;
    bool claims;
    std::function<void()> onBegan;
};

struct Standard : StandardTouchReceiver {
    Standard(std::string n, Journal& j) : name(std::move(n)), journal(j) {}
    void onTouchesBegan(const TouchSet& s) override { journal.push_back(name + ".began" + std::to_string(s.size())); }
    void onTouchesMoved(const TouchSet&) override { journal.push_back(name + ".moved"); }
    void onTouchesEnded(const TouchSet&) override { journal.push_back(name + ".ended"); }
    void onTouchesCancelled(const TouchSet&) override { journal.push_back(name + ".cancelled"); }
    std::string name;
    Journal& journal;
};

class TouchTest : public salon_test::EngineTest {
protected:
    // the receivers here live on the stack: leave no trace for the next test
    void TearDown() override {
        d->removeAllReceivers();
        d->setEnabled(true);
        EngineTest::TearDown();
    }
    TouchDispatcher* d = TouchDispatcher::instance();
    Journal j;
    void touch(Vec2 p = {10, 10}) {
        d->touchBegan(1, p);
        d->touchMoved(1, p + Vec2(1, 1));
        d->touchEnded(1, p + Vec2(1, 1));
    }
};

TEST_F(TouchTest, TargetedInPriorityOrderThenStandardUnlessSwallowed) {
    Targeted late("late", j, true), early("early", j, true);
    Standard s("std", j);
    d->addStandardReceiver(&s, -1000);  // standard come after every targeted one, whatever the number
    d->addTargetedReceiver(&late, 10, false);
    d->addTargetedReceiver(&early, -5, false);
    touch();
    EXPECT_EQ(j, (Journal{"early.began", "late.began", "std.began1", "early.moved", "late.moved", "std.moved",
                          "early.ended", "late.ended", "std.ended"}));

    j.clear();
    d->addTargetedReceiver(&early, -5, true);  // registering again replaces: now it swallows
    touch();
    EXPECT_EQ(j, (Journal{"early.began", "early.moved", "early.ended"}));

    j.clear();
    early.claims = false;  // a swallower that does not claim lets the touch through
    touch();
    EXPECT_EQ(
        j, (Journal{"early.began", "late.began", "std.began1", "late.moved", "std.moved", "late.ended", "std.ended"}));
}

TEST_F(TouchTest, EqualPrioritiesAskTheLaterRegistrationFirst) {
    Targeted a("a", j, true), b("b", j, true);
    d->addTargetedReceiver(&a, 0, true);
    d->addTargetedReceiver(&b, 0, true);
    d->touchBegan(1, {0, 0});
    EXPECT_EQ(j, (Journal{"b.began"}));
    d->touchEnded(1, {0, 0});
}

TEST_F(TouchTest, ChangesDuringADispatchApplyAfterIt) {
    Targeted first("first", j, false), second("second", j, true), added("added", j, true);
    Standard s("std", j);
    d->addTargetedReceiver(&first, 0, false);
    d->addTargetedReceiver(&second, 1, false);
    first.onBegan = [&] {
        d->removeReceiver(&second);  // must not be called any more, it may be gone
        d->addTargetedReceiver(&added, -1, false);
        d->addStandardReceiver(&s);
    };
    d->touchBegan(1, {0, 0});
    d->touchEnded(1, {0, 0});
    EXPECT_EQ(j, (Journal{"first.began"}));

    j.clear();
    first.onBegan = nullptr;
    touch();
    EXPECT_EQ(j, (Journal{"added.began", "first.began", "std.began1", "added.moved", "std.moved", "added.ended",
                          "std.ended"}));
}

TEST_F(TouchTest, RemovalByTheMostDerivedPointerAndDuringATouch) {
    // Layers and game classes unregister with `this`, which is neither base pointer.
    struct Both : Node, TargetedTouchReceiver {
        Journal* j = nullptr;
        bool onTouchBegan(Touch*) override {
            j->push_back("both.began");
            return true;
        }
        void onTouchEnded(Touch*) override { j->push_back("both.ended"); }
    };
    auto* n = new Both();
    n->j = &j;
    d->addTargetedReceiver(n, 0, true);
    d->touchBegan(1, {0, 0});
    d->removeReceiver(static_cast<Node*>(n));
    delete n;
    d->touchEnded(1, {0, 0});  // nothing left to call
    EXPECT_EQ(j, (Journal{"both.began"}));
}

TEST_F(TouchTest, DisablingCancelsTouchesInProgressAndDropsNewOnes) {
    Targeted t("t", j, true);
    Standard s("std", j);
    d->addTargetedReceiver(&t, 0, false);
    d->addStandardReceiver(&s);
    d->touchBegan(1, {0, 0});
    d->setEnabled(false);
    d->touchMoved(1, {5, 5});
    d->touchEnded(1, {5, 5});
    d->touchBegan(2, {0, 0});
    d->setEnabled(true);
    d->touchEnded(2, {0, 0});  // began while off: unknown here
    EXPECT_EQ(j, (Journal{"t.began", "std.began1", "t.cancelled", "std.cancelled"}));
}

TEST_F(TouchTest, CancelForOthersLeavesTheKeeper) {
    Targeted keeper("keeper", j, true), other("other", j, true);
    d->addTargetedReceiver(&keeper, -2, false);
    d->addTargetedReceiver(&other, -1, true);
    Touch* seen = nullptr;
    struct Grab : TargetedTouchReceiver {
        Touch** out;
        bool onTouchBegan(Touch* t) override {
            *out = t;
            return false;
        }
    } grab;
    grab.out = &seen;
    d->addTargetedReceiver(&grab, -3, false);
    d->touchBegan(1, {0, 0});
    ASSERT_NE(seen, nullptr);
    d->cancelTouchForOthers(seen, &keeper);
    d->touchMoved(1, {0, 20});
    d->touchEnded(1, {0, 20});
    EXPECT_EQ(j, (Journal{"keeper.began", "other.began", "other.cancelled", "keeper.moved", "keeper.ended"}));
}

TEST_F(TouchTest, MultiTouchBeginsReachStandardReceiversAsOneSet) {
    Standard s("std", j);
    d->addStandardReceiver(&s);
    d->touchesBegan({{1, {0, 0}}, {2, {50, 50}}});
    EXPECT_EQ(j, (Journal{"std.began2"}));
}

// -- layers ----------------------------------------------------------------

struct TouchLayer : Layer {
    static TouchLayer* create() { return createWith<TouchLayer>(); }
    Journal* j = nullptr;
    std::string name = "layer";
    void onTouchesBegan(const TouchSet&) override { j->push_back(name + ".began"); }
    bool onTouchBegan(Touch*) override {
        j->push_back(name + ".claim");
        return true;
    }
    void keyBackClicked() override { j->push_back(name + ".back"); }
    void keyMenuClicked() override { j->push_back(name + ".menu"); }
    bool takesKeysAlone() const override { return alone; }
    bool alone = false;
};

TEST_F(TouchTest, LayersReceiveOnlyWhileRunningAndEnabled) {
    Ref<TouchLayer> l = TouchLayer::create();  // outlives the frames before it joins a scene
    l->j = &j;
    l->setTouchEnabled(true);
    l->setKeypadEnabled(true);
    tap(10, 10);
    Platform::backKey();
    EXPECT_TRUE(j.empty()) << "not in a running scene yet";

    Scene* scene = ui_test::runScene();
    scene->addChild(l);
    tap(10, 10);
    Platform::backKey();
    Platform::menuKey();
    EXPECT_EQ(j, (Journal{"layer.began", "layer.back", "layer.menu"}));

    j.clear();
    l->setTargetedTouch(0, true);  // switching mode while registered takes effect at once
    tap(10, 10);
    l->setTouchEnabled(false);
    l->setKeypadEnabled(false);
    tap(10, 10);
    Platform::backKey();
    EXPECT_EQ(j, (Journal{"layer.claim"}));

    j.clear();
    l->setTouchEnabled(true);
    l->setKeypadEnabled(true);
    l->removeFromParent();  // onExit unregisters
    tap(10, 10);
    Platform::backKey();
    EXPECT_TRUE(j.empty());
}

TEST_F(TouchTest, KeysGoToEveryKeypadLayerInTheOrderEnabled) {
    Scene* scene = ui_test::runScene();
    TouchLayer* a = TouchLayer::create();
    TouchLayer* b = TouchLayer::create();
    a->j = b->j = &j;
    a->name = "a";
    b->name = "b";
    scene->addChild(a);
    scene->addChild(b);
    b->setKeypadEnabled(true);
    a->setKeypadEnabled(true);
    Platform::backKey();
    EXPECT_EQ(j, (Journal{"b.back", "a.back"}));
}

// A dialog added deep in the scene after an overlay was added on top of it
// registers later, but is drawn under the overlay: the overlay is asked first.
TEST_F(TouchTest, EqualPrioritiesAskWhatIsDrawnOnTopFirst) {
    Scene* scene = ui_test::runScene();
    auto layer = [&](const char* name, Node* parent, int z) {
        TouchLayer* l = TouchLayer::create();
        l->j = &j;
        l->name = name;
        l->setTouchEnabled(true);
        l->setTargetedTouch(0, false);  // claims without swallowing: every one is asked
        parent->addChild(l, z);
        return l;
    };
    TouchLayer* base = layer("base", scene, 0);
    TouchLayer* overlay = layer("overlay", scene, 103);
    layer("deep", base, 200);
    layer("under", overlay, -1);
    layer("over", overlay, 1);
    tap(10, 10);
    EXPECT_EQ(j, (Journal{"over.claim", "overlay.claim", "under.claim", "deep.claim", "base.claim"}));

    j.clear();
    base->setZOrder(104);  // reordering changes who is on top
    tap(10, 10);
    EXPECT_EQ(j, (Journal{"deep.claim", "base.claim", "over.claim", "overlay.claim", "under.claim"}));
}

// Open overlays answer the keys before what lies under them: the top one
// alone gets each key, and once they are gone everyone hears keys again.
TEST_F(TouchTest, AnOverlayTakingKeysAloneGetsThemBeforeAnythingUnderIt) {
    Scene* scene = ui_test::runScene();
    auto layer = [&](const char* name, int z, bool alone) {
        TouchLayer* l = TouchLayer::create();
        l->j = &j;
        l->name = name;
        l->alone = alone;
        l->setKeypadEnabled(true);
        scene->addChild(l, z);
        return l;
    };
    layer("menu", 0, false);
    TouchLayer* board = layer("board", 3, true);
    TouchLayer* popup = layer("popup", 103, true);
    layer("dialog", 200, false);
    Platform::backKey();
    popup->removeFromParent();
    Platform::menuKey();
    board->removeFromParent();
    Platform::backKey();
    EXPECT_EQ(j, (Journal{"popup.back", "board.menu", "menu.back", "dialog.back"}));
}

TEST_F(TouchTest, KeysWaitWhileATransitionRuns) {
    // During a transition both scenes are live; a key then would act on the
    // one that is already leaving.
    Scene* first = ui_test::runScene();
    TouchLayer* old = TouchLayer::create();
    old->j = &j;
    old->name = "old";
    old->setKeypadEnabled(true);
    first->addChild(old);
    Scene* second = Scene::create();
    TouchLayer* fresh = TouchLayer::create();
    fresh->j = &j;
    fresh->name = "new";
    fresh->setKeypadEnabled(true);
    second->addChild(fresh);
    Director::instance()->replaceScene(FadeTransition::create(0.5f, second));
    frames(2);
    Platform::backKey();
    EXPECT_TRUE(j.empty());
    seconds(0.6f);
    Platform::backKey();
    EXPECT_EQ(j, (Journal{"new.back"}));
}

TEST_F(TouchTest, LayerPlacementAndPivot) {
    // Placed by the lower-left corner, scaled about the centre: a pop-up that
    // shrinks does so towards the middle of the screen.
    Layer* l = Layer::create();
    EXPECT_EQ(l->getContentSize(), Size(768, 1024));
    EXPECT_FALSE(l->isAnchorHonoured());
    l->setScale(0.5f);
    Rect box = l->boundingBox();
    EXPECT_NEAR(box.midX(), 384, 1e-3);
    EXPECT_NEAR(box.midY(), 512, 1e-3);
    EXPECT_NEAR(box.size.width, 384, 1e-3);
}

}  // namespace
