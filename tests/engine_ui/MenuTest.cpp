// Menus: which touches they take, selection while pressed, activation on
// release over the same item, and precedence over layers.
#include "UiTestUtil.h"

using namespace eng;

namespace {

// A layer under everything that notes the touches reaching it.
struct Floor : Layer {
    static Floor* create() { return createWith<Floor>(); }
    // A tap the menus swallow leaves this at 0 and one that falls through makes it 1, so the tests
    // read it to see where a touch ended up.
    int touches = 0;
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void onTouchesBegan(const TouchSet&) override { ++touches; }
};

// Swallows every touch at its priority, like a dimming layer behind a pop-up.
struct Dim : ColorLayer {
    static Dim* create() { return createWith<Dim>(); }
    bool init() override {
        if (!ColorLayer::init(Color4B(0, 0, 0, 128), 768, 1024)) return false;
        // Lower priority numbers are asked first: at 10 below the menus' number this layer gets a
        // touch before them, while a menu moved to 20 below gets it before this layer. The true
        // makes a claimed touch stop here.
        setTargetedTouch(TouchDispatcher::kMenuPriority - 10, true);
        setTouchEnabled(true);
        return true;
    }
    // Returning true claims the touch, which is what triggers the swallowing asked for in init.
    bool onTouchBegan(Touch*) override { return true; }
};

class MenuTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        png = ui_test::writePng(writableDir, "button.png", 100, 50, {255, 0, 0, 255});
        scene = ui_test::runScene();
        floor = Floor::create();
        scene->addChild(floor);
    }
    // An item of 100 x 50 centred at (200, 300) in a menu at (0, 0).
    ImageItem* addButton(Node* parent, Menu** menuOut = nullptr) {
        // One picture serves as both the normal and the selected image, so tests tell the states
        // apart by which image is visible, not by pixels.
        ImageItem* item = ImageItem::create(png, png, [this](Object* sender) {
            ++activations;
            lastSender = sender;
        });
        item->setPosition(200, 300);
        // The menu sits at z 1, above the floor, and the item's position is measured in the menu's
        // space.
        Menu* m = Menu::create({item});
        parent->addChild(m, 1);
        if (menuOut) *menuOut = m;
        return item;
    }
    std::string png;
    Scene* scene = nullptr;
    Floor* floor = nullptr;
    int activations = 0;
    // Kept only to compare addresses; it is not dereferenced.
    Object* lastSender = nullptr;
};

TEST_F(MenuTest, TapActivatesAndSwallowsWhileAMissFallsThrough) {
    ImageItem* item = addButton(scene);
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    tap(200, 300);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_EQ(floor->touches, 0);
    // The box spans x 150 to 250 and y 275 to 325, so this point lies exactly on both far edges
    // and the next tap, at x 251, is one unit outside.
    tap(250, 325);  // the corner: edges count as inside
    EXPECT_EQ(activations, 2);
    tap(251, 300);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(floor->touches, 1);
}

TEST_F(MenuTest, SelectedWhilePressedAndMovingOffCancelsTheTap) {
    ImageItem* item = addButton(scene);
    Platform::touchDown({200, 300});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // x 400 is well past the right edge at 250, so the item must drop its selection before the
    // finger lifts.
    Platform::touchMove({400, 300});
    EXPECT_FALSE(item->isSelected());
    Platform::touchUp({400, 300});
    EXPECT_EQ(activations, 0);

    // off and back on again still counts
    Platform::drag({{200, 300}, {400, 300}, {210, 305}});
    // The drag ends at (210, 305), inside the box again, so this release is the first one that
    // counts.
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, DisabledOrHiddenThingsTakeNoTouch) {
    struct Case {
        const char* what;
        // Runs after the menu is in the scene, so each row changes a live menu rather than one
        // still being built.
        std::function<void(Menu*, MenuItem*, Node*)> apply;
    };
    const Case cases[] = {
        {"menu disabled", [](Menu* m, MenuItem*, Node*) { m->setEnabled(false); }},
        {"item disabled", [](Menu*, MenuItem* i, Node*) { i->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItem* i, Node*) { i->setVisible(false); }},
        {"ancestor hidden", [](Menu*, MenuItem*, Node* holder) { holder->setVisible(false); }},
        {"menu touch off", [](Menu* m, MenuItem*, Node*) { m->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A holder for each row keeps its disabled or hidden state away from the next row, and
        // gives the "ancestor hidden" row something above the menu to hide.
        Node* holder = Node::create();
        scene->addChild(holder);
        Menu* m = nullptr;
        MenuItem* item = addButton(holder, &m);
        c.apply(m, item, holder);
        activations = 0;
        floor->touches = 0;
        tap(200, 300);
        EXPECT_EQ(activations, 0);
        // Not activating is only half the rule: the touch must also go on to the floor instead of
        // being swallowed by a menu that ignores it.
        EXPECT_EQ(floor->touches, 1);
        // Without this, menus from earlier rows would stay under the same tap point.
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledImage) {
    std::string grey = ui_test::writePng(writableDir, "grey.png", 100, 50, {90, 90, 90, 255});
    ImageItem* item = ImageItem::create(png, png, grey, nullptr);
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getDisabledImage()->isVisible());
}

TEST_F(MenuTest, LabelItemGrowsWhilePressedAndGreysWhenDisabled) {
    Label* label = Label::create("Privacy Policy", "Arial", 20);
    label->setColor(Color3B(0, 0, 255));
    LabelItem* item = LabelItem::create(label, [this](Object*) { ++activations; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    // A scale other than 1 shows that the growth starts from the item's own scale and that release
    // returns to it, not to 1.
    item->setScale(1.5f);
    item->setPosition(300, 300);
    scene->addChild(Menu::create({item}));
    Platform::touchDown({300, 300});
    EXPECT_GT(item->getScale(), 1.5f);
    Platform::touchUp({300, 300});
    EXPECT_EQ(item->getScale(), 1.5f);
    EXPECT_EQ(activations, 1);

    item->setEnabled(false);
    // Only a change of colour is required here, not a particular grey; enabling the item again
    // must bring back the exact blue.
    EXPECT_NE(label->getColor(), Color3B(0, 0, 255));
    tap(300, 300);
    EXPECT_EQ(activations, 1);
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(0, 0, 255));
}

TEST_F(MenuTest, HitTestUsesTheItemsBoxInItsParentsSpace) {
    Node* holder = Node::create();
    holder->setPosition(100, 0);
    holder->setScale(2);
    scene->addChild(holder);
    MenuItem* item = addButton(holder);
    item->setScale(0.5f);  // 50 x 25 around (200, 300) in the menu, doubled by the holder
    // Half size gives x 175 to 225 and y 287.5 to 312.5 in the menu. The holder doubles that and
    // shifts it by 100, giving x 450 to 550 and y 575 to 625 in the world. This tap at (548, 622)
    // is just inside; the next, at (552, 600), is just outside.
    tap(100 + 2 * 224, 2 * 311);
    EXPECT_EQ(activations, 1);
    tap(100 + 2 * 226, 2 * 300);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ASwallowingDimLayerBlocksMenusUnderItButNotThoseAhead) {
    addButton(scene);
    scene->addChild(Dim::create(), 5);
    tap(200, 300);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(floor->touches, 0);

    Menu* popup = nullptr;
    addButton(scene, &popup);
    // The new menu is at z 1, below the dim layer's z 5, yet gets the tap: dispatch priority
    // decides, not drawing order. Both buttons lie at the same point and share one counter, so a
    // count of 1 means only this one fired.
    popup->setTargetedTouch(TouchDispatcher::kMenuPriority - 20, true);
    tap(200, 300);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    Menu* m = nullptr;
    ImageItem* item = addButton(scene, &m);
    // Replaces the callback from addButton. It takes the menu out of the tree while that menu is
    // still handling the release.
    item->setCallback([&](Object*) {
        ++activations;
        m->removeFromParent();
    });
    tap(200, 300);
    frames(1);
    EXPECT_EQ(activations, 1);
    tap(200, 300);
    EXPECT_EQ(activations, 1);
    // The first tap was swallowed by the menu; with the menu gone, the second finds only the
    // floor.
    EXPECT_EQ(floor->touches, 1);
}

}  // namespace
