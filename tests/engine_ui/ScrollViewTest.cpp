// Scroll views: offset limits, clamping, dragging that takes a touch away
// from the menus inside, springing back, and clipping.
#include "UiTestUtil.h"

using namespace eng;

namespace {

class ScrollViewTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = ui_test::runScene();
        // a 300 x 400 window at (100, 200) onto a 300 x 1000 vertical list
        sv = ScrollView::create(Size(300, 400));
        sv->setDirection(ScrollDirection::Vertical);
        sv->setContentSize(Size(300, 1000));
        sv->setPosition(100, 200);
        scene->addChild(sv);
    }
    // A button 100 x 50 at (150, y) in the container.
    MenuItem* addRow(float y) {
        std::string png = ui_test::writePng(writableDir, "row.png", 100, 50, {0, 255, 0, 255});
        ImageItem* item = ImageItem::create(png, png, [this](Object*) { ++activations; });
        item->setPosition(150, y);
        sv->addChild(Menu::create({item}), 1);
        return item;
    }
    Scene* scene = nullptr;
    ScrollView* sv = nullptr;
    int activations = 0;
};

TEST_F(ScrollViewTest, OffsetLimitsAndClamping) {
    EXPECT_EQ(sv->minContainerOffset(), Vec2(0, -600));
    EXPECT_EQ(sv->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(sv->getContentSize(), Size(300, 1000));
    EXPECT_EQ(sv->getContainer()->getContentSize(), Size(300, 1000));

    struct Case {
        Vec2 asked, got;
    };
    const Case cases[] = {
        {{0, -250}, {0, -250}},
        {{0, 100}, {0, 0}},
        {{0, -1000}, {0, -600}},
        {{40, -10}, {0, -10}},
    };
    for (const Case& c : cases) {
        sv->setContentOffset(c.asked);
        EXPECT_EQ(sv->getContentOffset(), c.got) << c.asked.x << "," << c.asked.y;
    }

    // shorter than the view: stays with its top at the top of the view
    sv->setContentSize(Size(300, 100));
    EXPECT_EQ(sv->minContainerOffset(), Vec2(0, 300));
    sv->setContentOffset({0, -50});
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 300));
}

TEST_F(ScrollViewTest, ChildrenDrawnBeyondTheDeclaredSizeStayInReach) {
    // A row whose button lies partly below the container's origin and one
    // above its declared top: the limits take in both, whatever the menu's
    // own (window-sized) box.
    addRow(-40);   // the button spans -65 .. -15
    addRow(1010);  // 985 .. 1035
    EXPECT_EQ(sv->minContainerOffset(), Vec2(0, 400 - 1035));
    EXPECT_EQ(sv->maxContainerOffset(), Vec2(0, 65));
    sv->setContentOffset({0, 500});
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 65));
    // A hidden one does not count.
    sv->getContainer()->getChildren().back()->setVisible(false);
    EXPECT_EQ(sv->minContainerOffset(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, ContentThatMovesAwayFromARestingViewBringsTheViewBack) {
    // A row sliding in from far below widens the limits while it travels; a
    // drag let go meanwhile rests where only the travelling row reached.
    MenuItem* row = addRow(-2000);
    Node* menu = row->getParent();
    sv->setContentOffset({0, 1500});
    seconds(0.5f);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 1500)) << "within the limits while the row is far";
    menu->setPosition(0, 2500);  // home: the button at y 500, inside the declared size
    seconds(0.5f);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0));
    // A view resting within its limits is left where it is.
    sv->setContentOffset({0, -300});
    seconds(0.5f);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -300));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesExactly) {
    sv->setContentOffset({0, -300}, true);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0));
    seconds(0.5f);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -300));
}

TEST_F(ScrollViewTest, ADragMovesTheContainerAndCancelsTheMenuTap) {
    sv->setContentOffset(sv->minContainerOffset());  // top row showing
    MenuItem* item = addRow(900);                    // world y = 200 - 600 + 900 = 500
    Platform::touchDown({250, 500});
    EXPECT_TRUE(item->isSelected());
    for (int y = 505; y <= 560; y += 5) {
        frames(1);
        Platform::touchMove({250, float(y)});
    }
    EXPECT_TRUE(sv->isDragging());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -540));
    Platform::touchUp({250, 560});
    EXPECT_EQ(activations, 0);
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAndSpringsBackPastAnEnd) {
    sv->setContentOffset({0, -300});
    Platform::drag({{250, 400}, {250, 420}, {250, 440}, {250, 460}});
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -240)) << "the content follows the finger from where it went down";

    // past the top end (offset above 0), then released: springs back to 0
    sv->setContentOffset({0, -20});
    Platform::touchDown({250, 400});
    for (int y = 420; y <= 500; y += 20) {
        frames(1);
        Platform::touchMove({250, float(y)});
    }
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 80));
    seconds(0.3f);  // a resting finger: no flick
    Platform::touchUp({250, 500});
    seconds(1);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0));

    // without bounce it never leaves its limits
    sv->setBounceable(false);
    Platform::drag({{250, 400}, {250, 450}, {250, 500}});
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AFlickCoastsAndStopsWithinTheLimits) {
    sv->setContentOffset({0, -300});
    Platform::drag({{250, 300}, {250, 330}, {250, 360}});
    Vec2 released = sv->getContentOffset();
    frames(10);
    EXPECT_GT(sv->getContentOffset().y, released.y) << "keeps moving after the finger lifts";
    seconds(5);
    Vec2 rest = sv->getContentOffset();
    EXPECT_GE(rest.y, -600);
    EXPECT_LE(rest.y, 0);
    frames(30);
    EXPECT_EQ(sv->getContentOffset(), rest);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAndClippedItemsAreIgnored) {
    MenuItem* below = addRow(100);   // world y 300, inside the view
    MenuItem* hidden = addRow(500);  // world y 700, above the view (200..600): clipped out
    (void)below;
    (void)hidden;
    tap(250, 700);
    EXPECT_EQ(activations, 0);
    Platform::drag({{250, 700}, {250, 600}, {250, 500}});
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0)) << "a drag that starts outside does not scroll";
    tap(250, 300);
    EXPECT_EQ(activations, 1);
}

TEST_F(ScrollViewTest, VisitClipsToTheViewInWindowCoordinates) {
    ui_test::RecordingRenderer r;
    Node* holder = Node::create();
    holder->setPosition(10, 20);
    scene->addChild(holder);
    sv->removeFromParent(false);
    holder->addChild(sv);
    sv->visit(r, holder->nodeToWorldTransform(), 255);
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.clips[0], Rect(110, 220, 300, 400));
    EXPECT_EQ(r.depth, 0);
    EXPECT_EQ(sv->viewRectInWorld(), Rect(110, 220, 300, 400));
}

}  // namespace
