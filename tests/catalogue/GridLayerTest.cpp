// The item picker driven with real taps: list layout, drop-in, picking
// (locked items included), closing, slide-out and detach.
#include <gtest/gtest.h>
#include "../core/GameTestSupport.h"
#include "catalogue/BaseItem.h"
#include "catalogue/GridLayer.h"
#include "core/GameManager.h"

using namespace eng;

namespace {

// Stands in for a salon scene that opens the picker.
class Owner : public Layer {
public:
    static Owner* create() { return createWith<Owner>(); }
    // The cast leaves null for an object that is not a BaseItem, so comparing `selected` with a
    // catalogue record also proves that the picker passed an item.
    void onSelect(Object* item) {
        calls.push_back("select");
        selected = dynamic_cast<BaseItem*>(item);
    }
    // The two texts tell a null argument from a real one. The tests expect plain "close", so a
    // picker that passed itself or the item would fail them.
    void onClose(Object* arg) { calls.push_back(arg ? "close with object" : "close"); }
    // Both handlers write to one list, so the tests can check the order of the calls as well as
    // their number.
    std::vector<std::string> calls;
    BaseItem* selected = nullptr;
};

// The length is compared first because the sizes are unsigned: with a tail longer than s the
// subtraction would wrap round to a huge start position.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The child sprite of n showing the picture at `path`, if any.
Sprite* pictureChild(const Node* n, const std::string& path) {
    // Looks at direct children only and returns the first match. Comparing the end of the path
    // leaves open which folder stands in front of it.
    for (Node* c : n->getChildren()) {
        auto* s = dynamic_cast<Sprite*>(c);
        if (s && s->getTexture() && endsWith(s->getTexture()->getPath(), path)) return s;
    }
    return nullptr;
}

}  // namespace

class GridLayerTest : public salon_test::GameTest {
protected:
    // The base set-up has to run first. The pictures are written before a picker is opened, so the
    // tests that look for them find files of known size.
    void SetUp() override {
        salon_test::GameTest::SetUp();
        writePicture("GridItems/HairGrid/4.png", 100, 100);
        writePicture("GridItems/Crown/1.png", 120, 120);
        writePicture("GridItems/Necklace/1.png", 120, 120);
        scene = Scene::create();
        owner = Owner::create();
        scene->addChild(owner);
        Director::instance()->runWithScene(scene);
    }

    // Opens a picker over the owner and lets it drop in.
    GridLayer* open(Array* items) {
        // Half a second covers the whole drop, so callers get a picker at rest and can tap its
        // cells where they stand. The order 10 puts it above the owner.
        GridLayer* grid = GridLayer::create(owner, handler(&Owner::onSelect), handler(&Owner::onClose), items);
        EXPECT_NE(grid, nullptr);
        scene->addChild(grid, 10);
        seconds(0.5f);
        return grid;
    }

    // The cross is in a menu placed directly on the board. The cells have a menu of their own
    // inside the scroll view, which this search does not enter. Null means that no such item was
    // found.
    MenuItem* closeButton(GridLayer* grid) {
        for (Node* c : grid->board->getChildren())
            if (auto* m = dynamic_cast<Menu*>(c))
                for (Node* i : m->getChildren())
                    if (auto* item = dynamic_cast<MenuItem*>(i)) return item;
        return nullptr;
    }

    // Board 600 x 800: cells 156 x 216, view 540 x 680.
    static constexpr int kCw = int(0.26f * kBoardW), kCh = int(0.27f * kBoardH);

    Scene* scene = nullptr;
    Owner* owner = nullptr;
};

TEST_F(GridLayerTest, ContentHeightGrowsByOneRowPerThreeItems) {
    GameManager* gm = GameManager::sharedGameManager();
    // The Refs keep both arrays alive while the loop below runs frames.
    Ref<Array> empty(Array::create()), three(Array::create());
    for (int i = 0; i < 3; ++i) three->addObject(gm->hairStyles->objectAtIndex(i));
    struct Case {
        Array* items;
        int rows;
    };
    const Case cases[] = {
        {empty, 1},           // empty: still one row high
        {three, 2},           // a full row gets a spare one
        {gm->hairStyles, 4},  // 9 items, three rows used
        {gm->crowns, 4},      // 10 items: four rows, the last with one crown
    };
    for (const Case& c : cases) {
        GridLayer* grid = open(c.items);
        // The row count is count / 3 + 1 in whole numbers: 0 items give 1, 3 give 2, 9 and 10 both
        // give 4. Four rows of 216 make 864 before the height adjustment.
        EXPECT_FLOAT_EQ(grid->scrollView->getContentSize().height,
                        GameManager::getHeightAdjustedPoint(float(kCh * c.rows)))
            << c.items->count() << " items";
        EXPECT_FLOAT_EQ(grid->scrollView->getContentSize().width, 0.85f * kBoardW);
        EXPECT_EQ(grid->cells->count(), c.items->count());
        // The first row shows at the top of the view.
        EXPECT_FLOAT_EQ(grid->scrollView->getContentOffset().y, grid->scrollView->minContainerOffset().y);
        // Removed before the next case, so that pickers do not pile up in the scene.
        grid->removeFromParent();
    }
}

TEST_F(GridLayerTest, CellsRunThreeToARowDownwards) {
    GridLayer* grid = open(GameManager::sharedGameManager()->hairStyles);
    const float contentH = GameManager::getHeightAdjustedPoint(float(kCh * 4));
    // The expected positions are cut to whole points, as the picker's are; comparing with
    // unrounded values could fail by a fraction. Index i stands in column i % 3 and row i / 3,
    // with y falling by 216 a row. Index 8 is column 2, row 2: x = 312 + mx, y = y0 - 432.
    const int y0 = int(contentH - GameManager::getHeightAdjustedPoint(200));
    const int mx = int(GameManager::getWidthAdjustedPoint(20));
    // Item 5 (index 4): second column of the second row.
    EXPECT_EQ(grid->cells->at<Node>(4)->getPosition(), Vec2(float(kCw + mx), float(y0 - kCh)));
    EXPECT_EQ(grid->cells->at<Node>(0)->getPosition(), Vec2(float(mx), float(y0)));
    EXPECT_EQ(grid->cells->at<Node>(8)->getPosition(), Vec2(float(2 * kCw + mx), float(y0 - 2 * kCh)));
    // The cells' menu is offset by half a cell inside the scroll view.
    Node* menu = grid->cells->at<Node>(0)->getParent();
    ASSERT_NE(menu, nullptr);
    constexpr int halfW = kCw / 2, halfH = kCh / 2;  // the cell is placed in whole points
    EXPECT_EQ(menu->getPosition(), Vec2(float(halfW), float(halfH)));
}

// The pictures a scene has decoded for its pickers are all those a picker
// shows, for every kind of item.
TEST_F(GridLayerTest, ItsPicturesAreTheOnesItNamesInAdvance) {
    GameManager* gm = GameManager::sharedGameManager();
    for (Array* items : {gm->hairStyles, gm->hairColors, gm->crowns, gm->necklaces}) {
        // The names are asked for before a picker is opened, from the list alone.
        const std::vector<std::string> named = GridLayer::picturesFor(items);
        GridLayer* grid = open(items);
        std::vector<std::string> shown;
        // A std::function is needed because the lambda calls itself. It goes down the whole tree,
        // so pictures deep inside the scroll view are found as well as those on the board.
        std::function<void(Node*)> walk = [&](Node* n) {
            if (auto* s = dynamic_cast<Sprite*>(n); s && s->getTexture()) shown.push_back(s->getTexture()->getPath());
            for (Node* c : n->getChildren()) walk(c);
        };
        walk(grid);
        // There must be more pictures than items. This also keeps the loop below from passing on
        // an empty list.
        EXPECT_GT(shown.size(), items->count());
        // The check runs one way: what is shown must have been named, while a name that is not
        // shown does no harm.
        for (const std::string& p : shown) EXPECT_NE(std::find(named.begin(), named.end(), p), named.end()) << p;
        grid->removeFromParent(true);
    }
}

TEST_F(GridLayerTest, LockedItemsCarryAPadlockOnTheirBottomEdge) {
    GridLayer* grid = open(GameManager::sharedGameManager()->hairStyles);
    for (size_t i = 0; i < 9; ++i) {
        Sprite* lock = pictureChild(grid->cells->at<Node>(i), "Grid/lock.png");
        EXPECT_EQ(lock != nullptr, i >= 3 && i <= 5) << "item " << i + 1;
        if (lock) {
            // The lock's centre is half its height above the cell's bottom, which puts its lower
            // edge on the cell's.
            EXPECT_EQ(lock->getPosition(), Vec2(kCellW / 2.0f, kLockH / 2.0f));
        }
    }
    // Cell index 3 holds hair 4, whose picture the set-up wrote. It is centred at full size,
    // unlike crowns and necklaces.
    Sprite* picture = pictureChild(grid->cells->at<Node>(3), "GridItems/HairGrid/4.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Vec2(kCellW / 2.0f, kCellH / 2.0f));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
}

TEST_F(GridLayerTest, CrownAndNecklacePicturesAreHalfSize) {
    GridLayer* grid = open(GameManager::sharedGameManager()->crowns);
    Sprite* picture = pictureChild(grid->cells->at<Node>(0), "GridItems/Crown/1.png");
    ASSERT_NE(picture, nullptr);
    // The 120 x 120 picture is drawn 60 x 60 in the cell.
    EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);
    grid->removeFromParent();
    grid = open(GameManager::sharedGameManager()->necklaces);
    picture = pictureChild(grid->cells->at<Node>(0), "GridItems/Necklace/1.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);
}

TEST_F(GridLayerTest, DropsInFromAboveTheWindow) {
    // Created here and not through open(), which would have played the drop before the start
    // position could be read.
    GridLayer* grid = GridLayer::create(owner, handler(&Owner::onSelect), handler(&Owner::onClose),
                                        GameManager::sharedGameManager()->hairColors);
    scene->addChild(grid, 10);
    // The picker starts one full height above its resting place: y = 1024 at first, 0 after the
    // drop.
    EXPECT_FLOAT_EQ(grid->getPositionY(), grid->getContentSize().height);
    EXPECT_FLOAT_EQ(grid->getPositionY(), 1024.0f);
    seconds(0.5f);
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));
}

TEST_F(GridLayerTest, ALockedItemIsClosedOnThenHandedToTheOwner) {
    // The Ref keeps the picker alive once it has left the scene, so its position and parent can
    // still be read at the end.
    Ref<GridLayer> grid(open(GameManager::sharedGameManager()->hairStyles));
    BaseItem* hair4 = GameManager::sharedGameManager()->hairStyles->at<BaseItem>(3);
    ASSERT_TRUE(hair4->locked);
    tapNode(grid->cells->at<Node>(3));
    // The owner hears of the close first, so its select handler can count on the close having been
    // handled.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"close", "select"}));
    EXPECT_EQ(owner->selected, hair4);
    EXPECT_TRUE(hair4->locked);  // the picker decides nothing about locks

    // Slides out to the top and leaves the scene.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(grid->getPositionY(), 1024.0f);
    EXPECT_EQ(grid->getParent(), nullptr);
    // Still two calls: the end of the slide adds no second close.
    EXPECT_EQ(owner->calls.size(), 2u);
}

TEST_F(GridLayerTest, APickerOnItsWayOutTakesNoSecondPickOrClose) {
    Ref<GridLayer> grid(open(GameManager::sharedGameManager()->crowns));
    tapNode(grid->cells->at<Node>(0));
    // Two frames later the picker is still in the scene and moving, so the next taps aim at cells
    // that are really there. With a longer wait the test would prove nothing.
    frames(2);
    tapNode(grid->cells->at<Node>(1));
    tapNode(closeButton(grid));
    grid->removeFromParentWithAnimation(nullptr);  // an owner dismissing it again
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"close", "select"}));
    EXPECT_EQ(owner->selected, GameManager::sharedGameManager()->crowns->at<BaseItem>(0));
    seconds(0.5f);
    EXPECT_EQ(grid->getParent(), nullptr);
}

TEST_F(GridLayerTest, ItemFiveIsTheOneUnderTheTap) {
    GridLayer* grid = open(GameManager::sharedGameManager()->crowns);
    tapNode(grid->cells->at<Node>(4));
    EXPECT_EQ(owner->selected, GameManager::sharedGameManager()->crowns->at<BaseItem>(4));
}

TEST_F(GridLayerTest, TheCloseButtonClosesWithoutAPick) {
    Ref<GridLayer> grid(open(GameManager::sharedGameManager()->necklaces));
    MenuItem* cross = closeButton(grid);
    ASSERT_NE(cross, nullptr);
    // On the 600 x 800 board this is (570, 760), near the top right corner.
    EXPECT_EQ(cross->getPosition(), Vec2(0.95f * kBoardW, 0.95f * kBoardH));
    tapNode(cross);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"close"});
    seconds(0.5f);
    EXPECT_EQ(grid->getParent(), nullptr);
    EXPECT_EQ(owner->selected, nullptr);
}

TEST_F(GridLayerTest, WithoutAnOwnerNothingIsCalled) {
    // Owner and both handlers are null. The pick must still close the picker, and no message box
    // may show that a check failed on the way.
    Ref<GridLayer> grid(GridLayer::create(nullptr, nullptr, nullptr, GameManager::sharedGameManager()->crowns));
    scene->addChild(grid, 10);
    seconds(0.5f);
    tapNode(grid->cells->at<Node>(0));
    seconds(0.5f);
    EXPECT_EQ(grid->getParent(), nullptr);
    EXPECT_TRUE(messageBoxes.empty());
}

// The close event reaches analytics before the owner hears of the pick.
class GridLayerJavaTest : public salon_test::GameJavaTest {};

TEST_F(GridLayerJavaTest, PickingSendsTheCloseEventBeforeTheOwnersSelect) {
    class Spy : public Layer {
    public:
        // The events are copied inside the handler, which shows what had been sent by the time the
        // owner was told. A look after the tap could not prove the order.
        void onSelect(Object*) { seenAtSelect = test->events(); }
        void onClose(Object*) {}
        GridLayerJavaTest* test = nullptr;
        std::vector<std::string> seenAtSelect;
    };
    Scene* scene = Scene::create();
    Ref<Spy> spy(new Spy());
    // The new object starts with one reference and the Ref adds another. Releasing the first
    // leaves the Ref and the scene as its holders.
    spy->release();
    spy->test = this;
    scene->addChild(spy);
    Director::instance()->runWithScene(scene);
    GridLayer* grid = GridLayer::create(spy, handler(&Spy::onSelect), handler(&Spy::onClose),
                                        GameManager::sharedGameManager()->hairColors);
    scene->addChild(grid);
    seconds(0.5f);
    // Marked after the drop, so that events from opening the picker are not mixed with those of
    // the pick.
    java.mark();
    tapNode(grid->cells->at<Node>(7));
    const std::string close = event("Gameplay", "HairStyle N Button", "Popup Exit Button N Clicks");
    EXPECT_EQ(spy->seenAtSelect, std::vector<std::string>{close});
    // The same single event afterwards: the pick adds none of its own once the owner has been
    // called.
    EXPECT_EQ(events(), std::vector<std::string>{close});
}

TEST_F(GridLayerJavaTest, TheCloseButtonSendsTheSameEvent) {
    Scene* scene = Scene::create();
    Director::instance()->runWithScene(scene);
    GridLayer* grid = GridLayer::create(nullptr, nullptr, nullptr, GameManager::sharedGameManager()->crowns);
    scene->addChild(grid);
    seconds(0.5f);
    java.mark();
    grid->removeFromParentWithAnimation(nullptr);
    // The event text says HairStyle although this picker holds crowns, so it does not vary with
    // the list.
    EXPECT_EQ(events(),
              std::vector<std::string>{event("Gameplay", "HairStyle N Button", "Popup Exit Button N Clicks")});
}

TEST_F(GridLayerTest, FillingWithoutAScrollViewIsReportedAndTheDropGoesOn) {
    GridLayer* grid = GridLayer::create(owner, handler(&Owner::onSelect), handler(&Owner::onClose),
                                        GameManager::sharedGameManager()->crowns);
    // The list is filled when the picker enters the scene, so the view has to be taken away
    // between create and addChild.
    grid->scrollView = nullptr;
    scene->addChild(grid, 10);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].title, "Assert error");
    // The message is matched up to "line:", so moving code about in the picker does not break the
    // test.
    EXPECT_NE(messageBoxes[0].message.find("GridLayer.cpp function:fillList line:"), std::string::npos);
    EXPECT_EQ(grid->cells->count(), 0u);
    seconds(0.5f);
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));
}
