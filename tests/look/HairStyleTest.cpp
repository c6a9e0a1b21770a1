// Hair styling driven by real taps on its buttons and in the real pickers:
// the look reset on entry, style and colour, the daily-bonus rules, and the
// picker hand-over.
#include <gtest/gtest.h>
#include "LookTestSupport.h"
#include "core/AppDelegate.h"
#include "menus/DailyBonus.h"
#include "salon/DecorationScene.h"
#include "salon/HairCuttingScene.h"
#include "menus/PlayBonusMessage.h"
#include "salon/HairStyleScene.h"
#include "salon/SalonPrincess.h"

using namespace eng;
using namespace look_test;

namespace {

class HairStyle : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        scene = open<HairStyleScene>();
        ASSERT_NE(scene, nullptr);
    }
    GridLayer* openStyles() { return openPicker(scene->styleButton, scene->picker); }
    GridLayer* openColors() { return openPicker(scene->colorButton, scene->picker); }
    // Picks and lets the picker slide out (its board covers the buttons).
    void chooseStyle(int n) {
        pick(openStyles(), n);
        seconds(0.6f);
    }
    void chooseColor(int n) {
        pick(openColors(), n);
        seconds(0.6f);
    }

    // The hair is the princess's child at (0.495 w, 0.65 h), z-order 5.
    void expectHairPlaced() {
        ASSERT_NE(scene->hair, nullptr);
        const Size p = scene->princess->getContentSize();
        EXPECT_EQ(scene->hair->getParent(), scene->princess);
        EXPECT_EQ(scene->hair->getPosition(), Vec2(0.495f * p.width, 0.65f * p.height));
        EXPECT_EQ(scene->hair->getZOrder(), 5);
        // Only one hairdo at a time.
        EXPECT_EQ(childrenShowing(scene->princess, "GridItems/Hair/").size(), 1u);
    }

    HairStyleScene* scene = nullptr;
};

TEST_F(HairStyle, EnteringEmptiesTheLookAndSetsTheFirstStyle) {
    // A look left over from an earlier visit.
    Player* look = gm->player;
    look->hairStyle = style(6);
    look->hairColor = color(2);
    look->crown = crownItem(3);
    look->necklace = necklaceItem(7);
    java.mark();
    scene = open<HairStyleScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(look->hairStyle, style(1));
    EXPECT_EQ(look->hairColor, nullptr);
    EXPECT_EQ(look->crown, nullptr);
    EXPECT_EQ(look->necklace, nullptr);
    // In her own colour until a colour is picked.
    EXPECT_TRUE(shows(scene->hair, "GridItems/Hair/1/white.png"));
    EXPECT_EQ(scene->hair->getColor(), SalonPrincess::washingHairColor());
    ASSERT_EQ(scene->hair->getChildren().size(), 1u);
    EXPECT_TRUE(shows(scene->hair->getChildren().front(), "GridItems/Hair/1/alpha.png"));
    expectHairPlaced();
    EXPECT_EQ(callCount("AdsHandler.GASendScreenMeasure(\"Hairstyling Screen\")"), 1u);
    EXPECT_TRUE(scene->nextButton->isVisible());
}

TEST_F(HairStyle, AButtonOpensItsPickerOverTheSceneWithItsControlsOff) {
    struct Case {
        MenuItem* button;
        Array* items;
        const char* label;
    };
    for (const Case& c : {Case{scene->styleButton, gm->hairStyles, "HairStyle Button Clicked"},
                          Case{scene->colorButton, gm->hairColors, "HairColor Button Clicked"}}) {
        SCOPED_TRACE(c.label);
        mark();
        tapNode(c.button);
        ASSERT_TRUE(scene->picker);
        EXPECT_EQ(scene->picker->getParent(), scene);  // the scene layer, not the background
        EXPECT_EQ(scene->picker->getZOrder(), 9);
        EXPECT_EQ(scene->picker->items.get(), c.items);
        EXPECT_FALSE(scene->isTouchEnabled());
        EXPECT_FALSE(scene->buttonMenu->isEnabled());
        EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 1u);
        EXPECT_EQ(events(), std::vector<std::string>{event("Gameplay", "Button Clicked", c.label)});

        // A tap on the other button meanwhile does nothing.
        tapNode(c.button == scene->styleButton ? scene->colorButton : scene->styleButton);
        EXPECT_EQ(events().size(), 1u);

        // The picker's cross closes it and gives the scene its controls back.
        seconds(0.6f);
        GridLayer* grid = scene->picker;
        MenuItem* cross = nullptr;
        for (Node* n : grid->board->getChildren())
            if (auto* m = dynamic_cast<Menu*>(n)) cross = dynamic_cast<MenuItem*>(m->getChildren().front());
        ASSERT_NE(cross, nullptr);
        tapNode(cross);
        EXPECT_TRUE(scene->isTouchEnabled());
        EXPECT_TRUE(scene->buttonMenu->isEnabled());
        seconds(0.6f);
        EXPECT_EQ(grid->getParent(), nullptr);  // slid out and detached
    }
}

TEST_F(HairStyle, AStyleShowsInHerColourAndDropsTheColourAColourKeepsTheStyle) {
    mark();
    chooseStyle(2);
    EXPECT_EQ(gm->player->hairStyle, style(2));
    EXPECT_TRUE(shows(scene->hair, "GridItems/Hair/2/white.png"));
    EXPECT_EQ(scene->hair->getColor(), SalonPrincess::washingHairColor());
    expectHairPlaced();

    chooseColor(3);
    EXPECT_EQ(gm->player->hairStyle, style(2));
    EXPECT_EQ(gm->player->hairColor, color(3));
    // The style's white picture tinted, its shading untinted at the centre.
    EXPECT_TRUE(shows(scene->hair, "GridItems/Hair/2/white.png"));
    EXPECT_EQ(scene->hair->getColor(), Color3B(192, 255, 0));
    ASSERT_EQ(scene->hair->getChildren().size(), 1u);
    Node* shading = scene->hair->getChildren().front();
    EXPECT_TRUE(shows(shading, "GridItems/Hair/2/alpha.png"));
    const Size h = scene->hair->getContentSize();
    EXPECT_EQ(shading->getPosition(), Vec2(0.5f * h.width, 0.5f * h.height));
    EXPECT_EQ(shading->getColor(), Color3B::white());
    expectHairPlaced();

    // Another colour re-tints the same style.
    chooseColor(8);
    EXPECT_TRUE(shows(scene->hair, "GridItems/Hair/2/white.png"));
    EXPECT_EQ(scene->hair->getColor(), Color3B(255, 0, 0));
    expectHairPlaced();

    chooseStyle(7);
    EXPECT_EQ(gm->player->hairColor, nullptr);
    EXPECT_TRUE(shows(scene->hair, "GridItems/Hair/7/white.png"));
    EXPECT_EQ(scene->hair->getColor(), SalonPrincess::washingHairColor());
    ASSERT_EQ(scene->hair->getChildren().size(), 1u);
    expectHairPlaced();

    const std::vector<std::string> applied = {
        event("Gameplay", "HairStyle 2 Button", "HairStyle 2 Clicks"),
        event("Gameplay", "HairColor 3 Button", "HairColor 3 Clicks"),
        event("Gameplay", "HairColor 8 Button", "HairColor 8 Clicks"),
        event("Gameplay", "HairStyle 7 Button", "HairStyle 7 Clicks"),
    };
    std::vector<std::string> got;
    for (auto& e : events())
        if (e.find(" Clicks\")") != std::string::npos && e.find("Popup") == std::string::npos) got.push_back(e);
    EXPECT_EQ(got, applied);
    // Choosing an item in this scene makes no click of its own: one per button.
    EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 4u);
}

TEST_F(HairStyle, ALockedBonusItemGivesTheHintAndLeavesTheLookUnlockedItAppliesWithTheBonusEvent) {
    AppDelegate::registerDailyBonusItems();  // as at launch: the days the items come
    chooseColor(2);
    ASSERT_EQ(gm->player->hairColor, color(2));
    mark();
    struct Case {
        bool styleList;
        int number;
        const char* picture;
        const char* day;
    };
    for (Case c :
         {Case{true, 4, "GridItems/HairGrid/4.png", "Day 1"}, Case{true, 6, "GridItems/HairGrid/6.png", "Day 9"},
          Case{false, 5, "GridItems/HairColorGrid/5.png", "Day 6"}}) {
        SCOPED_TRACE(c.number);
        seconds(2.5f);  // the hint from the case before has slid out
        ASSERT_FALSE(scene->playBonusMessageShown);
        Sprite* before = scene->hair;
        c.styleList ? chooseStyle(c.number) : chooseColor(c.number);
        EXPECT_TRUE(scene->playBonusMessageShown);
        // The hint shows the item, its padlock and the day it comes.
        PlayBonusMessage* hint = scene->playBonusMessage;
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(shows(hint->itemPicture, c.picture));
        EXPECT_TRUE(shows(hint->padlock, "Grid/lock.png"));
        ASSERT_NE(hint->dayLabel, nullptr);
        EXPECT_EQ(hint->dayLabel->getString(), c.day);
        EXPECT_EQ(scene->hair, before);
        EXPECT_EQ(gm->player->hairStyle, style(1));
        EXPECT_EQ(gm->player->hairColor, color(2));
    }
    // Nothing was applied: only the buttons' and the pickers' own events.
    for (auto& e : events())
        EXPECT_TRUE(e.find("Button Clicked") != std::string::npos || e.find("Popup Exit") != std::string::npos) << e;

    // A day later the first bonus item, style 4, is unlocked.
    Clock::addOffsetSeconds(86400);
    ASSERT_NE(DailyBonus::dailyLoginBouns()->checkDailyBonus(), nullptr);
    ASSERT_FALSE(style(4)->locked);
    seconds(3);
    mark();
    chooseStyle(4);
    EXPECT_FALSE(scene->playBonusMessageShown);
    EXPECT_EQ(gm->player->hairStyle, style(4));
    EXPECT_EQ(gm->player->hairColor, nullptr);
    EXPECT_TRUE(shows(scene->hair, "GridItems/Hair/4/white.png"));
    const std::vector<std::string> expected = {
        event("Gameplay", "HairStyle N Button", "Popup Exit Button N Clicks"),
        event("Daily Bonus", "Used", "GridItems/Hair/4/image.png"),
        event("Gameplay", "HairStyle 4 Button", "HairStyle 4 Clicks"),
    };
    std::vector<std::string> got = events();
    ASSERT_GE(got.size(), 1u);
    got.erase(got.begin());  // the button's own event
    EXPECT_EQ(got, expected);

    // An unlocked bonus colour sends its picture name.
    color(4)->locked = false;
    mark();
    chooseColor(4);
    EXPECT_EQ(gm->player->hairColor, color(4));
    EXPECT_EQ(callCount(event("Daily Bonus", "Used", "GridItems/HairColorGrid/4.png")), 1u);
}

TEST_F(HairStyle, ASecondPressAfterTheFirstPickerClosedOpensANewOneWithTheButtonsStillOff) {
    GridLayer* first = openStyles();
    // Held here so that it can still be asked for its parent once the scene
    // has let it go.
    Ref<GridLayer> keepFirst(first);
    pick(first, 2);
    EXPECT_TRUE(scene->buttonMenu->isEnabled());
    // The first picker's board has just cleared the buttons on its way out.
    seconds(0.42f);
    ASSERT_EQ(first->getParent(), scene);
    mark();
    tapNode(scene->colorButton);
    GridLayer* second = scene->picker;
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getParent(), scene);
    // The old picker takes no second close: no second exit event, and its
    // close callback does not turn the buttons back on under the new one.
    EXPECT_FALSE(scene->buttonMenu->isEnabled());
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_EQ(callCount(event("Gameplay", "HairStyle N Button", "Popup Exit Button N Clicks")), 0u);
    seconds(0.6f);
    EXPECT_EQ(first->getParent(), nullptr);  // gone by itself meanwhile
    pick(second, 9);
    EXPECT_EQ(gm->player->hairColor, color(9));
    EXPECT_TRUE(scene->buttonMenu->isEnabled());
}

TEST_F(HairStyle, TheOpenPickersBoardCoversTheNavigationUnderIt) {
    GridLayer* grid = openStyles();
    // The board's bottom edge lies over the top of the next button.
    const Rect board = grid->board->boundingBox();
    const Vec2 next = centreOf(scene->nextButton);
    const Vec2 spot(next.x, board.minY() + 6);
    ASSERT_TRUE(scene->nextButton->boundingBox().containsPoint(scene->background->convertToNodeSpace(spot)));
    mark();
    tapAt(spot);
    seconds(0.6f);
    EXPECT_EQ(runningLayer(), scene);
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(grid->isClosing());
}

TEST_F(HairStyle, TheBackKeyClosesAnOpenPickerFirst) {
    GridLayer* grid = openStyles();
    Platform::backKey();
    frames(1);
    EXPECT_TRUE(grid->isClosing());
    EXPECT_EQ(runningLayer(), scene);
    EXPECT_TRUE(scene->buttonMenu->isEnabled());
    seconds(0.6f);
    mark();
    Platform::backKey();
    EXPECT_EQ(events(), std::vector<std::string>{event("Gameplay", "Button Clicked", "HairStyle Back Clicked")});
    EXPECT_EQ(effectCount("Sounds/shimmer2.wav"), 1u);
    seconds(0.6f);
    EXPECT_NE(runningLayer(), scene);
    EXPECT_NE(dynamic_cast<HairCuttingScene*>(runningLayer()), nullptr);
}

TEST_F(HairStyle, NextFadesToDecorationWithTheLook) {
    chooseStyle(3);
    chooseColor(1);
    mark();
    tapNode(scene->nextButton);
    EXPECT_EQ(events(), std::vector<std::string>{event("Gameplay", "Button Clicked", "HairStyle Next Clicked")});
    EXPECT_EQ(effectCount("Sounds/shimmer2.wav"), 1u);
    EXPECT_NE(dynamic_cast<FadeTransition*>(Director::instance()->getRunningScene()), nullptr);
    seconds(0.6f);
    auto* next = dynamic_cast<DecorationScene*>(runningLayer());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(shows(next->hair, "GridItems/Hair/3/white.png"));
}

}  // namespace
