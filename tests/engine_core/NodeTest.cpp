// Node rules: draw order, geometry, coordinate conversion, lifecycle and
// clean-up.
#include "CoreFixture.h"

using namespace eng;
using core_test::CoreTest;
using core_test::Named;
using core_test::RecordingRenderer;

namespace {
// Compares with a tolerance because the boxes come out of float transforms, and a rotated one
// rarely lands on whole numbers.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}
}  // namespace

TEST_F(CoreTest, ChildrenDrawByZOrderThenOrderOfAddition) {
    RecordingRenderer rec;
    d->setRenderer(&rec);
    Node* root = Named::make("root");
    stage()->addChild(root);
    root->addChild(Named::make("a"), 1);
    root->addChild(Named::make("b"), -1);
    root->addChild(Named::make("c"), 1);
    Node* dNode = Named::make("d");
    root->addChild(dNode, 0);
    root->addChild(Named::make("e"), -1);
    std::vector<std::string> listed;
    for (Node* n : root->getChildren()) listed.push_back(n->getName());
    EXPECT_EQ(listed, (std::vector<std::string>{"b", "e", "d", "a", "c"}));  // already in draw order
    frames(1);
    // Children below z-order 0 draw before their parent, those at 0 and above after it: root
    // stands between e at -1 and d at 0. Peers keep the order in which they were added.
    EXPECT_EQ(rec.drawn, (std::vector<std::string>{"b", "e", "root", "d", "a", "c"}));

    // Reordering puts the child after its new z-order peers; hidden nodes
    // and their children are skipped.
    root->reorderChild(dNode, 1);
    root->getChildByName("b")->setVisible(false);
    frames(1);
    EXPECT_EQ(rec.drawn, (std::vector<std::string>{"e", "root", "a", "c", "d"}));
    std::vector<std::string> sorted;
    for (Node* n : root->sortedChildren()) sorted.push_back(n->getName());
    // Hiding affects drawing alone: b keeps its place in the sorted list.
    EXPECT_EQ(sorted, (std::vector<std::string>{"b", "e", "a", "c", "d"}));
}

TEST_F(CoreTest, ChildrenAreFoundByTagAndNameAndNotAddedTwice) {
    Node* root = Node::create();
    Node* child = Node::create();
    // The arguments after the child are its z-order, 3, and its tag, 42.
    root->addChild(child, 3, 42);
    child->setName("kid");
    EXPECT_EQ(root->getChildByTag(42), child);
    EXPECT_EQ(root->getChildByName("kid"), child);
    EXPECT_EQ(child->getZOrder(), 3);
    Node* other = Node::create();
    other->addChild(child);  // already has a parent: refused
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // Accepting this would close a loop, with root below its own child.
    child->addChild(root);  // its own ancestor: refused
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(root->getParent(), nullptr);
    root->removeChildByTag(42);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // No frame has run in this test, so the pool has not drained and the child can still be read
    // after root has let go of it.
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(CoreTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 300);
    expectRect(n->boundingBox(), 200, 300, 100, 50);  // anchor (0, 0)

    n->setAnchorPoint({0.5f, 0.5f});
    // The centre now sits at the position: 200 - 100 / 2 = 150 and 300 - 50 / 2 = 275.
    expectRect(n->boundingBox(), 150, 275, 100, 50);
    n->setScale(2);
    // Scaling pivots on the anchor, so the box grows evenly about (200, 300): 200 - 200 / 2 = 100
    // and 300 - 100 / 2 = 250.
    expectRect(n->boundingBox(), 100, 250, 200, 100);
    // The x scale stays 2, so the node is 200 x 50 before it turns. Standing up it is 50 x 200,
    // with its corner at (200 - 25, 300 - 100).
    n->setScaleY(1);
    n->setRotation(90);  // clockwise: the long side stands up
    expectRect(n->boundingBox(), 175, 200, 50, 200);
    n->setScale(1);
    n->setRotation(45);
    // At 45 degrees each half side adds its length / sqrt 2 to the box's half extent: (50 + 25) /
    // sqrt 2, about 53.03, the same across and up.
    float half = 75 / std::sqrt(2.0f);  // (100 + 50) / 2 / sqrt 2
    expectRect(n->boundingBox(), 200 - half, 300 - half, 2 * half, 2 * half);

    // Not honoured: the lower-left corner sits at the position; scale and
    // rotation still pivot on the anchor.
    Node* layerLike = Node::create();
    layerLike->setContentSize({100, 50});
    layerLike->setAnchorPoint({0.5f, 0.5f});
    layerLike->setAnchorHonoured(false);
    layerLike->setPosition(10, 20);
    expectRect(layerLike->boundingBox(), 10, 20, 100, 50);
    layerLike->setScale(2);
    // The pivot is the middle of the unscaled box, (10 + 50, 20 + 25) = (60, 45). Doubling about
    // it puts the corner at (60 - 100, 45 - 50) = (-40, -5), so the corner leaves the position
    // once a scale is set.
    expectRect(layerLike->boundingBox(), -40, -5, 200, 100);
}

TEST_F(CoreTest, ClockwiseRotationWithYUp) {
    Node* n = Node::create();
    n->setRotation(90);
    // The node has no parent and sits at the origin, so the result is the rotation alone.
    // Clockwise with y up, the point on the right ends up below.
    Vec2 p = n->convertToWorldSpace({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
}

TEST_F(CoreTest, NodeSpaceConversionRoundTripsThroughNestedTransforms) {
    Node* outer = Node::create();
    outer->setContentSize({300, 200});
    outer->setAnchorPoint({0.5f, 0.5f});
    outer->setPosition(384, 512);
    outer->setRotation(30);
    outer->setScale(1.5f);
    Node* inner = Node::create();
    inner->setContentSize({40, 40});
    inner->setAnchorPoint({0.25f, 0.75f});
    inner->setPosition(50, 60);
    // Negative, and unequal to the y scale of 1: the node is mirrored as well as squeezed. An
    // inverse that handled rotation and one common scale only would fail the round trip.
    inner->setScaleX(-0.5f);
    inner->setRotation(-70);
    outer->addChild(inner);

    // World points on the frame and off it, taken into the inner node's space and back. The
    // tolerance is wider than elsewhere because float error grows with coordinates in the hundreds
    // and two nested transforms each way.
    for (Vec2 w : {Vec2(0, 0), Vec2(384, 512), Vec2(700, 10), Vec2(-30, 900)}) {
        Vec2 local = inner->convertToNodeSpace(w);
        Vec2 back = inner->convertToWorldSpace(local);
        EXPECT_NEAR(back.x, w.x, 1e-2);
        EXPECT_NEAR(back.y, w.y, 1e-2);
    }
    // The anchor point of a node is at its position in the parent.
    Vec2 anchorWorld = outer->convertToWorldSpace(inner->getPosition());
    // The AR form measures from the anchor point instead of the lower-left corner, so the node's
    // own position must come out as zero.
    Vec2 ar = inner->convertToNodeSpaceAR(anchorWorld);
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);
    // (384, 512) is where the outer node's anchor lies, and half of its 300 x 200 size is (150,
    // 100). Rotation and scale drop out at the pivot.
    Vec2 centre = outer->convertToNodeSpace({384, 512});
    EXPECT_NEAR(centre.x, 150, 1e-3);
    EXPECT_NEAR(centre.y, 100, 1e-3);
}

TEST_F(CoreTest, RemovalWithCleanupStopsActionsAndScheduledCalls) {
    Scene* s = stage();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    s->addChild(parent);
    int calls = 0;
    child->schedule("tick", [&](float) { ++calls; });
    child->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    // One call a frame, from the first frame after the schedule.
    EXPECT_EQ(calls, 10);
    // Holds the parent, and through it the child, past the removal; without it the checks below
    // could read destroyed nodes.
    parent->retain();
    // The clean-up has to go down the tree: the timer and the action belong to the child, while
    // the node removed is its parent.
    s->removeChild(parent, true);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(d->getScheduler()->isScheduled(child, "tick"));
    frames(10);
    EXPECT_EQ(calls, 10);
    // Ten frames at one unit each, and no movement after the removal.
    EXPECT_NEAR(child->getPositionX(), 10, 1e-3);
    parent->release();
}

TEST_F(CoreTest, RemovalWithoutCleanupPausesUntilReadded) {
    Scene* s = stage();
    Node* n = Node::create();
    // The node spends ten frames without a parent, and the pool drains in each of them; this
    // reference keeps it alive.
    n->retain();
    s->addChild(n);
    int calls = 0;
    n->schedule("tick", [&](float) { ++calls; });
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    // Without clean-up the timer and the action are kept but stand still while the node is out of
    // the tree.
    s->removeChild(n, false);
    frames(10);
    EXPECT_EQ(calls, 10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    s->addChild(n);
    frames(50);
    // 10 + 50: counting goes on from where it stopped, and the ten frames away are not made up
    // for.
    EXPECT_EQ(calls, 60);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    n->release();
}

TEST_F(CoreTest, LifecycleReachesChildrenAddedToARunningTree) {
    struct Tracker : Node {
        // Has no initial value, so the make lambda below must set it before the node enters a
        // tree: the overrides write through it unchecked.
        std::vector<std::string>* log;
        void onEnter() override {
            log->push_back(getName() + ".enter");
            Node::onEnter();
        }
        void onEnterTransitionDidFinish() override {
            log->push_back(getName() + ".finish");
            Node::onEnterTransitionDidFinish();
        }
        void onExit() override {
            log->push_back(getName() + ".exit");
            Node::onExit();
        }
        void cleanup() override {
            log->push_back(getName() + ".cleanup");
            Node::cleanup();
        }
    };
    std::vector<std::string> events;
    auto make = [&](const char* name) {
        auto* t = new Tracker();
        t->autorelease();
        t->setName(name);
        t->log = &events;
        return t;
    };
    Tracker* a = make("a");
    a->addChild(make("b"));
    EXPECT_TRUE(events.empty());  // not running yet
    stage()->addChild(a);
    // Two passes over the subtree: each node has entered before the first one is told that the
    // transition is over. The parent logs first because it logs before its base call passes the
    // event on.
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter", "b.enter", "a.finish", "b.finish"}));
    events.clear();
    a->removeFromParent();
    // Again two passes, exit and then clean-up, so no node is cleaned up before the whole subtree
    // has left. Removal without an argument includes the clean-up.
    EXPECT_EQ(events, (std::vector<std::string>{"a.exit", "b.exit", "a.cleanup", "b.cleanup"}));
}

TEST_F(CoreTest, OpacityCascadesOnlyWhenAsked) {
    struct Probe : Node {
        // The opacity handed to draw, which may differ from the node's own setting once a parent
        // cascades.
        uint8_t seen = 0;
        void draw(Renderer&, const AffineTransform&, uint8_t o) override { seen = o; }
    };
    RecordingRenderer rec;
    d->setRenderer(&rec);
    auto* parent = new Probe();
    auto* child = new Probe();
    parent->autorelease();
    child->autorelease();
    parent->addChild(child);
    stage()->addChild(parent);
    parent->setOpacity(128);
    child->setOpacity(255);
    frames(1);
    EXPECT_EQ(parent->seen, 128);
    EXPECT_EQ(child->seen, 255);
    parent->setCascadeOpacity(true);
    frames(1);
    // The child's own 255 is full opacity, so under a cascading parent at 128 it is drawn at 128.
    EXPECT_EQ(child->seen, 128);
}
