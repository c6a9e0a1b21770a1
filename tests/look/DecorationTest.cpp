// Decoration driven by real taps: the starting crown and necklace, the hair
// from styling, the pickers, and the daily-bonus rule for jewellery.
#include <gtest/gtest.h>
#include "LookTestSupport.h"
#include "salon/DecorationScene.h"
#include "salon/SalonPrincess.h"
#include "salon/EndGameScene.h"
#include "salon/HairStyleScene.h"

using namespace eng;
using namespace look_test;

namespace {

// Dresses a princess through the scene's own buttons and pickers and compares what she wears with
// what the player object remembers. enter() prepares the hair and opens the scene, chooseCrown()
// and chooseNecklace() go through a picker, and expectJewellery() checks the result in both
// places. Locked items sit in the lists held by gm, and their flag decides whether a choice is
// applied. mark() sets the point from which events and sounds are counted, so it comes right
// before the taps under test.
class Decoration : public LookTest {
protected:
    // The hair is composed from the player's style and colour, so both are set before the scene
    // opens. Colour 0 means none chosen and is stored as null.
    DecorationScene* enter(int styleNumber, int colorNumber) {
        gm->player->hairStyle = style(styleNumber);
        gm->player->hairColor = colorNumber ? color(colorNumber) : nullptr;
        scene = open<DecorationScene>();
        return scene;
    }
    void chooseCrown(int n) {
        pick(openPicker(scene->crownButton, scene->picker), n);
        seconds(0.6f);
    }
    void chooseNecklace(int n) {
        pick(openPicker(scene->necklaceButton, scene->picker), n);
        seconds(0.6f);
    }
    // Checks a pair both as drawn on the princess and as remembered by the player. Counting the
    // children by picture path catches an old piece left under a new one. A failed ASSERT_ ends
    // only this helper, not the test that called it.
    void expectJewellery(int crownNumber, int necklaceNumber) {
        const Size p = scene->princess->getContentSize();
        ASSERT_NE(scene->crown, nullptr);
        ASSERT_NE(scene->necklace, nullptr);
        EXPECT_TRUE(shows(scene->crown, "GridItems/Crown/" + std::to_string(crownNumber) + ".png"));
        EXPECT_TRUE(shows(scene->necklace, "GridItems/Necklace/" + std::to_string(necklaceNumber) + ".png"));
        EXPECT_EQ(scene->crown->getPosition(), Vec2(0.5f * p.width, 1.0f * p.height));
        EXPECT_EQ(scene->necklace->getPosition(), Vec2(0.485f * p.width, 0.15f * p.height));
        EXPECT_EQ(scene->crown->getZOrder(), 10);
        EXPECT_EQ(scene->necklace->getZOrder(), 10);
        // One of each on her.
        EXPECT_EQ(childrenShowing(scene->princess, "GridItems/Crown/").size(), 1u);
        EXPECT_EQ(childrenShowing(scene->princess, "GridItems/Necklace/").size(), 1u);
        EXPECT_EQ(gm->player->crown, crownItem(crownNumber));
        EXPECT_EQ(gm->player->necklace, necklaceItem(necklaceNumber));
    }

    // Points at the scene opened last; a test that opens one without enter() must set it itself.
    DecorationScene* scene = nullptr;
};

TEST_F(Decoration, EveryEntryStartsWithCrownOneAndNecklaceFiveEvenLocked) {
    ASSERT_TRUE(necklaceItem(5)->locked);
    // Other pieces are stored first, so finding 1 and 5 shows that the scene sets its own start
    // and ignores the earlier choice. Necklace 5 is locked, yet the lock counts only for choosing.
    gm->player->crown = crownItem(8);
    gm->player->necklace = necklaceItem(2);
    ASSERT_NE(enter(1, 0), nullptr);
    expectJewellery(1, 5);
    EXPECT_EQ(callCount("AdsHandler.GASendScreenMeasure(\"Jewellery Screen\")"), 1u);

    // Chosen, then back to styling and forward again: the start once more.
    chooseCrown(7);
    chooseNecklace(3);
    expectJewellery(7, 3);
    scene = open<DecorationScene>();
    expectJewellery(1, 5);
}

TEST_F(Decoration, TheHairIsStylingsColouredCompositionOrThePlainStyleInHerOwnColour) {
    struct Case {
        int style, color;
        const char* picture;
    };
    for (Case c : {Case{3, 0, "GridItems/Hair/3/white.png"}, Case{3, 6, "GridItems/Hair/3/white.png"},
                   Case{9, 1, "GridItems/Hair/9/white.png"}}) {
        SCOPED_TRACE(c.picture);
        ASSERT_NE(enter(c.style, c.color), nullptr);
        const Size p = scene->princess->getContentSize();
        EXPECT_TRUE(shows(scene->hair, c.picture));
        EXPECT_EQ(scene->hair->getPosition(), Vec2(0.495f * p.width, 0.65f * p.height));
        EXPECT_EQ(scene->hair->getZOrder(), 5);
        // white.png is tinted with the chosen colour, or with washingHairColor() for colour 0, and
        // alpha.png lies on it as the only child.
        EXPECT_EQ(scene->hair->getColor(), c.color ? color(c.color)->color : SalonPrincess::washingHairColor());
        ASSERT_EQ(scene->hair->getChildren().size(), 1u);
        EXPECT_TRUE(
            shows(scene->hair->getChildren().front(), "GridItems/Hair/" + std::to_string(c.style) + "/alpha.png"));
    }
}

TEST_F(Decoration, ButtonsClickTwiceAndOpenTheirPickers) {
    ASSERT_NE(enter(1, 0), nullptr);
    struct Case {
        MenuItem* button;
        Array* items;
        const char* label;
    };
    for (const Case& c : {Case{scene->crownButton, gm->crowns, "Tiara Button Clicks"},
                          Case{scene->necklaceButton, gm->necklaces, "Neclace Button Clicks"}}) {
        SCOPED_TRACE(c.label);
        // Counts start afresh here, so each pass sees its own two clicks.
        mark();
        tapNode(c.button);
        ASSERT_TRUE(scene->picker);
        EXPECT_EQ(scene->picker->getParent(), scene);
        EXPECT_EQ(scene->picker->getZOrder(), 9);
        EXPECT_EQ(scene->picker->items.get(), c.items);
        // With the picker open, the scene and its buttons take no input, so a second picker cannot
        // be opened underneath. Closing it has to switch the menu on again.
        EXPECT_FALSE(scene->isTouchEnabled());
        EXPECT_FALSE(scene->buttonMenu->isEnabled());
        EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 2u);
        EXPECT_EQ(events(), std::vector<std::string>{event("Gameplay", "Button", c.label)});
        seconds(0.6f);
        Platform::backKey();  // closes the picker
        EXPECT_TRUE(scene->buttonMenu->isEnabled());
        seconds(0.6f);
    }
}

TEST_F(Decoration, ACrownLeavesTheNecklaceAloneAndTheOtherWayRound) {
    ASSERT_NE(enter(2, 4), nullptr);
    Sprite* necklaceBefore = scene->necklace;
    // A Ref keeps the old crown alive after its removal, so its parent can still be read. The
    // necklace stays on her, so a plain pointer is enough.
    Ref<Sprite> crownBefore(scene->crown);
    mark();
    chooseCrown(8);
    expectJewellery(8, 5);
    EXPECT_EQ(scene->necklace, necklaceBefore);
    EXPECT_EQ(crownBefore->getParent(), nullptr);
    Sprite* crownNow = scene->crown;
    chooseNecklace(2);
    expectJewellery(8, 2);
    EXPECT_EQ(scene->crown, crownNow);
    // An unlocked bonus crown applies, and this scene sends no bonus event.
    crownItem(5)->locked = false;
    chooseCrown(5);
    expectJewellery(5, 2);

    std::vector<std::string> applied;
    // Drops the events of the buttons and of the closing pickers, which leaves one for each piece
    // put on.
    for (auto& e : events())
        if (e.find("Popup Exit") == std::string::npos && e.find("Button Clicks") == std::string::npos)
            applied.push_back(e);
    EXPECT_EQ(applied, (std::vector<std::string>{event("Gameplay", "Button", "Tiara 8 Clicks"),
                                                 event("Gameplay", "Button", "Neclace 2 Clicks"),
                                                 event("Gameplay", "Button", "Tiara 5 Clicks")}));
    // Two clicks per button and one per choice.
    EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 9u);
}

TEST_F(Decoration, ALockedBonusItemShowsTheHintChangesNothingAndStillClicks) {
    ASSERT_NE(enter(1, 0), nullptr);
    // Crown 2 and necklace 7 differ from the start of 1 and 5. Necklace 5 is itself a locked case
    // below, and applying it by mistake would not show if she still wore it.
    chooseCrown(2);
    chooseNecklace(7);
    struct Case {
        bool crown;
        int number;
    };
    for (Case c : {Case{true, 4}, Case{true, 6}, Case{false, 5}, Case{false, 6}}) {
        SCOPED_TRACE(c.number);
        seconds(2.5f);  // the hint from the case before has slid out
        // The flag must be down first, or the check after the tap would pass on an old hint.
        ASSERT_FALSE(scene->playBonusMessageShown);
        Sprite* crownBefore = scene->crown;
        Sprite* necklaceBefore = scene->necklace;
        mark();
        c.crown ? chooseCrown(c.number) : chooseNecklace(c.number);
        EXPECT_TRUE(scene->playBonusMessageShown);
        EXPECT_EQ(scene->crown, crownBefore);
        EXPECT_EQ(scene->necklace, necklaceBefore);
        expectJewellery(2, 7);
        EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 3u);  // the button's two and the choice's one
        // A refused piece must not be reported: for crown 4 no event may hold "4 Clicks".
        for (auto& e : events()) EXPECT_EQ(e.find(std::to_string(c.number) + " Clicks"), std::string::npos) << e;
    }
}

TEST_F(Decoration, NextLeadsToTheEndSceneAndBackToStyling) {
    struct Case {
        bool next;
        const char* label;
    };
    for (Case c : {Case{true, "Jewellery Next Button Clicks"}, Case{false, "Jewellery Back Button Clicks"}}) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(enter(1, 0), nullptr);
        mark();
        if (c.next) tapNode(scene->nextButton);
        else Platform::backKey();
        // One frame after the tap the fade is the running scene; 0.6 s later it is over and the
        // running layer is the target.
        frames(1);
        EXPECT_EQ(events(), std::vector<std::string>{event("Gameplay", "Button", c.label)});
        EXPECT_EQ(effectCount("Sounds/shimmer2.wav"), 1u);
        EXPECT_NE(dynamic_cast<FadeTransition*>(Director::instance()->getRunningScene()), nullptr);
        seconds(0.6f);
        if (c.next) EXPECT_NE(dynamic_cast<EndGameScene*>(runningLayer()), nullptr);
        else EXPECT_NE(dynamic_cast<HairStyleScene*>(runningLayer()), nullptr);
        seconds(2.0f);  // the end scene's timers do not outlive it here
    }
}

// The crown list is four rows, the last holding crown 10 alone: after a
// flick up and the finger's release it stays in view and takes the tap, on a
// short window as on a tall one.
class DecorationAtHeight : public Decoration, public ::testing::WithParamInterface<Size> {
protected:
    DecorationAtHeight() {
        width = int(GetParam().width);
        height = int(GetParam().height);
    }
};

TEST_P(DecorationAtHeight, TheTenthCrownStaysReachableAfterTheFingerLetsGo) {
    // Ties the scale to the window's height: 1024 / 768 = 1.333 for 576x768 and 1 for 768x1024.
    Director::instance()->setContentScaleFactor(1024.0f / height);
    ASSERT_NE(enter(1, 0), nullptr);
    GridLayer* grid = openPicker(scene->crownButton, scene->picker);
    ASSERT_NE(grid, nullptr);
    const Rect view = grid->scrollView->viewRectInWorld();
    const Vec2 from(view.midX(), view.minY() + 0.2f * view.size.height);
    Platform::touchDown(from);
    // The finger starts a fifth of the way up the view and climbs 30 * 0.03 = 0.9 of its height,
    // ending at 1.1, just above the top edge. It lifts at the point of the last move, so the
    // release adds no movement.
    for (int i = 1; i <= 30; ++i) {
        frames(1);
        Platform::touchMove(Vec2(from.x, from.y + i * 0.03f * view.size.height));
    }
    frames(20);  // a finger resting before it lifts: no flick
    Platform::touchUp(Vec2(from.x, from.y + 0.9f * view.size.height));
    seconds(1.0f);  // any spring back has ended
    // Index 9 is crown 10. Its centre is taken after the list has settled, because scrolling moves
    // the cell.
    Node* tenth = grid->cells->at<Node>(9);
    const Vec2 c = centreOf(tenth);
    EXPECT_TRUE(view.containsPoint(c)) << c.x << "," << c.y << " outside the list's view at " << height;
    tapAt(c);
    seconds(0.6f);
    expectJewellery(10, 5);
}

INSTANTIATE_TEST_SUITE_P(Windows, DecorationAtHeight, ::testing::Values(Size(576, 768), Size(768, 1024)),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the size is written as 576x768.
                             return std::to_string(int(i.param.width)) + "x" + std::to_string(int(i.param.height));
                         });

}  // namespace
