// The main menu driven by real taps: the daily check with its pop-up and
// reminder, the buttons and where they lead, the privacy button by the
// stored flag, and the back key's exit dialogs.
#include <gtest/gtest.h>
#include "GameConfig.h"
#include "MenusTestSupport.h"
#include "menus/DailyBonus.h"
#include "menus/DailyBonusBoard.h"
#include "menus/DailyBonusMessage.h"
#include "menus/ExitDialog.h"
#include "salon/CharacterSelectionScene.h"

using namespace eng;
using namespace menus_test;

namespace {

// The recorded call as one piece of text, so title, message and delay are all compared at once.
// The delay is kDay plus 60.
const std::string kReminder = "AdsHandler.NN_setupLocalNotifications(" + quoted(config::GAME_TITLE) +
                              ", \"Collect your daily bonus NOW!\", 86460)";

// Gives the pop-up's full text for one kind of item. The spaces before the two line breaks belong
// to the text and are compared too.
std::string congratulation(const char* kind) {
    return std::string("Congratulations !! You have unlocked \n a ") + kind +
           ". Keep returning each day to unlock \n new cool items";
}

// The menu with a network: the recording Java part reports reachability 2, and each test makes its
// own launch.
class MainMenu : public MenusTest {
protected:
    // A skip in the base SetUp returns only from that function, so it has to be asked for again
    // here before Java is started.
    void SetUp() override {
        MenusTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        startWith("reachability = 2\n");
    }
    // The pop-up is a direct child of the menu. Null means that none is showing, or that no main
    // menu is running.
    DailyBonusMessage* popup() const {
        auto found = childrenOf<DailyBonusMessage>(menu());
        return found.empty() ? nullptr : found.front();
    }
};

TEST_F(MainMenu, TheFirstMenuAfterInstallationRemindsWithoutABonusLaterMenusDoNot) {
    MainMenuScene* m = launch();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(callsStarting("AdsHandler.NN_setupLocalNotifications("), std::vector<std::string>{kReminder});
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(menuEnabled());
    EXPECT_EQ(callsStarting("AdsHandler.GASendScreenMeasure("),
              std::vector<std::string>{"AdsHandler.GASendScreenMeasure(\"Home Screen\")"});
    EXPECT_TRUE(Audio::instance()->isBackgroundMusicPlaying());

    // Marking before the second menu is built leaves the first menu's reminder out of the count.
    java.mark();
    reopen();
    seconds(1);
    EXPECT_EQ(reminders(), 0u);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(MainMenu, AGrantedBonusShowsThePopupAndHoldsTheButtonsUntilOkayHasShrunkIt) {
    launch();
    // The clock has to move before reopen(), since the bonus is checked as the new menu comes up:
    // one frame later the pop-up is already there.
    Clock::addOffsetSeconds(kDay);
    java.mark();
    MainMenuScene* m = reopen();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(callsStarting("AdsHandler.NN_setupLocalNotifications("), std::vector<std::string>{kReminder});
    DailyBonusMessage* p = popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getZOrder(), 103);
    ASSERT_NE(p->label, nullptr);
    EXPECT_EQ(p->label->getString(), congratulation("new hairstyle"));  // both line breaks kept
    // What she got, as a picture: the style's own thumbnail, on the card.
    ASSERT_NE(p->itemPicture, nullptr);
    EXPECT_EQ(p->itemPicture->getParent(), p->board);
    ASSERT_NE(p->itemPicture->getTexture(), nullptr);
    EXPECT_NE(p->itemPicture->getTexture()->getPath().find("GridItems/HairGrid/4.png"), std::string::npos);
    EXPECT_FALSE(menuEnabled());

    seconds(0.5f);
    // These taps land on the menu's own buttons under the pop-up. Neither may send an event or
    // change the scene while the menu is disabled.
    java.mark();
    tapNode(m->playButton);
    tapNode(m->dailyBonusButton);
    seconds(1);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(menu(), m);

    tapNode(p->okayButton);
    // Okay gives the buttons back only when the shrink ends, between 0.2 and 0.3 s after the tap.
    // Until then the pop-up is still a child of the menu.
    seconds(0.2f);
    EXPECT_FALSE(menuEnabled());
    EXPECT_NE(popup(), nullptr);
    seconds(0.1f);
    EXPECT_TRUE(menuEnabled());
    EXPECT_EQ(popup(), nullptr);

    // The same button that was dead above now answers. The record was last marked before the first
    // taps, so exactly one event also shows that okay itself sent none.
    tapNode(m->dailyBonusButton);
    EXPECT_EQ(events(), std::vector<std::string>{event("UI Navigation", "Button Clicked", "Daily Bonus Clicks")});
}

TEST_F(MainMenu, PlayFadesToCharacterSelection) {
    MainMenuScene* m = launch();
    seconds(1);
    java.mark();
    tapNode(m->playButton);
    EXPECT_EQ(events(), std::vector<std::string>{event("UI Navigation", "Button Clicked", "Play Clicks")});
    // One frame after the tap the running scene is the fade itself. The new scene takes its place
    // when the fade is over, so the character selection is looked for only 0.55 s later.
    frames(1);
    auto* fade = dynamic_cast<FadeTransition*>(Director::instance()->getRunningScene());
    EXPECT_NE(fade, nullptr);
    seconds(0.55f);
    Scene* running = Director::instance()->getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<CharacterSelectionScene*>(running->getChildren().front()), nullptr);
    // The manager no longer points at the menu of the scene that is gone.
    EXPECT_EQ(GameManager::sharedGameManager()->mainMenu, nullptr);
}

TEST_F(MainMenu, DailyBonusOpensTheBoardGrowingAndItsCloseGivesTheButtonsBack) {
    MainMenuScene* m = launch();
    seconds(1);
    java.mark();
    tapNode(m->dailyBonusButton);
    EXPECT_EQ(events(), std::vector<std::string>{event("UI Navigation", "Button Clicked", "Daily Bonus Clicks")});
    auto boards = childrenOf<DailyBonusBoard>(m);
    ASSERT_EQ(boards.size(), 1u);
    DailyBonusBoard* board = boards.front();
    EXPECT_EQ(board->getZOrder(), 3);
    EXPECT_FALSE(menuEnabled());
    // The board starts small and grows: after one frame it is still under 0.9 of its size, and
    // 0.75 s later it is exactly at 1.
    frames(1);
    EXPECT_LT(board->getScale(), 0.9f);
    seconds(0.75f);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);

    tapNode(m->playButton);  // held while the board is open
    seconds(1);
    EXPECT_EQ(menu(), m);

    seconds(1.5f);  // the strip has slid in
    // The close button works like the pop-up's okay: the menu stays disabled through the shrink,
    // and the board has left the menu 0.3 s after the tap.
    tapNode(board->closeButton);
    seconds(0.2f);
    EXPECT_FALSE(menuEnabled());
    seconds(0.1f);
    EXPECT_TRUE(menuEnabled());
    EXPECT_TRUE(childrenOf<DailyBonusBoard>(m).empty());
}

TEST_F(MainMenu, BackKeyTwiceOpensTwoDialogsGrowingFromNothing) {
    MainMenuScene* m = launch();
    Platform::backKey();
    // No frame runs between the key and these checks, so the scale is still exactly 0, the start
    // of the growth.
    auto dialogs = childrenOf<ExitDialog>(m->background);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getZOrder(), 200);
    EXPECT_FALSE(menuEnabled());
    EXPECT_FLOAT_EQ(dialogs[0]->getScale(), 0.0f);
    seconds(0.8f);
    EXPECT_FLOAT_EQ(dialogs[0]->getScale(), 1.0f);
    EXPECT_FALSE(Director::instance()->isEnded());

    // An open exit dialog does not take the key for itself: a second press puts another dialog
    // beside it under the background. The pop-up and the board behave otherwise, as the overlay
    // test below shows.
    Platform::backKey();
    EXPECT_EQ(childrenOf<ExitDialog>(m->background).size(), 2u);
}

// A fixture of its own, because MainMenu's SetUp has already started Java with a network by the
// time a test body runs.
class MainMenuOffline : public MenusTest {};

TEST_F(MainMenuOffline, MoreFunWithoutNetworkShowsTheMessageAndOpensNothing) {
    startWith("reachability = 0\n");
    MainMenuScene* m = launch();
    seconds(1);
    java.mark();
    tapNode(m->moreFunButton);
    EXPECT_EQ(events(), std::vector<std::string>{event("UI Navigation", "Button Clicked", "More Fun Clicks")});
    // The tap is still counted as an event, but it ends in a message box instead of the Java call,
    // and the menu is never held for it.
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].message, "Try More Apps Later");
    EXPECT_EQ(messageBoxes[0].title, "Network not Reacheable!");
    EXPECT_TRUE(callsStarting("ChartboostBridge.showMoreApps").empty());
    EXPECT_TRUE(menuEnabled());
}

TEST_F(MainMenu, MoreFunWithNetworkOpensTheMoreAppsPage) {
    MainMenuScene* m = launch();
    seconds(1);
    java.mark();
    tapNode(m->moreFunButton);
    EXPECT_EQ(callsStarting("ChartboostBridge.showMoreApps"),
              std::vector<std::string>{"ChartboostBridge.showMoreApps()"});
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(MainMenu, ThePrivacyButtonJoinsTheMenuOnceTheNoticeIsAcceptedAndOpensTheBrandsPage) {
    // A null `stored` means that the flag was never written. Three buttons are in the menu without
    // the privacy button, four with it.
    struct Case {
        const char* stored;
        size_t buttons;
    };
    // The absent case has to come first: once a later case writes the flag, it stays in the
    // settings store for the rest of the loop.
    for (Case c : {Case{nullptr, 3}, Case{"false", 3}, Case{"true", 4}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored) SettingsStore::instance()->setBool("VeltoPrivacyPolicy", std::string(c.stored) == "true");
        // Only the first case finds no running scene and launches. The others build a new menu,
        // because the flag decides the buttons as a menu is built.
        MainMenuScene* m = Director::instance()->getRunningScene() ? reopen() : launch();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(GameManager::sharedGameManager()->mainMenu->getChildrenCount(), c.buttons);
        // The privacy button exists in every case; whether it has a parent tells if it was added
        // to the menu.
        EXPECT_EQ(m->privacyButton->getParent() != nullptr, c.buttons == 4);
    }

    MainMenuScene* m = menu();
    seconds(1);
    java.mark();
    tapNode(m->privacyButton);
    // The brand is changed with the menu already open, so the second tap on the same button shows
    // that the page is chosen at the tap and not when the menu is built.
    GameManager::sharedGameManager()->publisherBrand = 2;
    tapNode(m->privacyButton);
    // Two equal events, one for each tap: the brand changes the page but not the event.
    EXPECT_EQ(events(), std::vector<std::string>(2, event("UI Navigation", "Button Clicked", "Privacy Policy Clicks")));
    EXPECT_EQ(
        callsStarting("EngineActivity.openURL("),
        (std::vector<std::string>{"EngineActivity.openURL(" + quoted(config::PRIVACY_POLICY_URL) + ")",
                                  "EngineActivity.openURL(" + quoted(config::PRIVACY_POLICY_URL_SECOND_BRAND) + ")"}));
}

}  // namespace

// The back key over the pop-up or the board closes that overlay, as its own
// button would, and opens no quit question under it: a question hidden there
// would take the next tap on the overlay's buttons and end the game.
TEST_F(MainMenu, BackKeyOverAnOverlayClosesItAndTheTapsAfterNeverQuit) {
    launch();
    Clock::addOffsetSeconds(kDay);
    MainMenuScene* m = reopen();
    DailyBonusMessage* p = popup();
    ASSERT_NE(p, nullptr);
    seconds(0.5f);
    // The centre is kept from the time the button was at full size, so the same spot can be tapped
    // after the pop-up is gone.
    const Vec2 okay = centreOf(p->okayButton);
    Platform::backKey();
    EXPECT_TRUE(childrenOf<ExitDialog>(m->background).empty());
    Platform::backKey();  // while it shrinks: still its key, and nothing more happens
    seconds(0.3f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(childrenOf<ExitDialog>(m->background).empty());
    EXPECT_TRUE(menuEnabled());
    // A hidden exit dialog would catch this tap. Its effect is checked at the end, where the game
    // must not have ended.
    Platform::tap(okay);

    tapNode(m->dailyBonusButton);
    seconds(2.8f);  // grown, and the strip slid in
    auto boards = childrenOf<DailyBonusBoard>(m);
    ASSERT_EQ(boards.size(), 1u);
    // As with okay, these places are noted while the board is still there to measure.
    const Vec2 lastDay = centreOf(boards[0]->lastCell), close = centreOf(boards[0]->closeButton);
    Platform::backKey();
    EXPECT_TRUE(childrenOf<ExitDialog>(m->background).empty());
    seconds(0.3f);
    EXPECT_TRUE(childrenOf<DailyBonusBoard>(m).empty());
    EXPECT_TRUE(menuEnabled());
    // The second of waiting afterwards matters: a Yes hit by one of these taps would end the game
    // only after its shrink of up to 0.3 s, so an immediate check could miss it.
    for (Vec2 at : {lastDay, close, okay}) Platform::tap(at);
    seconds(1);
    EXPECT_FALSE(Director::instance()->isEnded());
    EXPECT_EQ(menu(), m);

    // With nothing open the key asks again, as before.
    Platform::backKey();
    EXPECT_EQ(childrenOf<ExitDialog>(m->background).size(), 1u);
}

// A tap where a child sees the play button hits it, on a tall phone, a wide
// screen and a 3:4 tablet alike: touches and drawing share one fit.
struct Shape {
    // The window's size, from which the fixture takes its own width and height.
    int w, h;
};
class MainMenuShapes : public MenusTest, public ::testing::WithParamInterface<Shape> {
protected:
    // The size is set in the constructor, ahead of SetUp, and launch() later hands the same
    // numbers to nativeInit.
    MainMenuShapes() {
        width = GetParam().w;
        height = GetParam().h;
    }
    void SetUp() override {
        MenusTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        startWith("reachability = 2\n");
    }
};

TEST_P(MainMenuShapes, ATapAtTheDrawnCentreOfPlayHitsIt) {
    MainMenuScene* m = launch();
    ASSERT_NE(m, nullptr);
    seconds(1);
    // The bounds are in window points, the same units Platform::tap takes. The button must lie
    // wholly inside the window before its centre is tapped, or the tap would prove nothing about
    // what a player sees.
    const Rect drawn = worldBoundsOf(m->playButton);
    EXPECT_GE(drawn.minX(), 0);
    EXPECT_LE(drawn.maxX(), float(width));
    EXPECT_GE(drawn.minY(), 0);
    EXPECT_LE(drawn.maxY(), float(height));
    java.mark();
    Platform::tap(Vec2(drawn.midX(), drawn.midY()));
    EXPECT_EQ(events(), std::vector<std::string>{event("UI Navigation", "Button Clicked", "Play Clicks")});
}

// Width over height is about 0.46, 2.17 and 0.75. The generated names, such as 540x1170, use only
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Windows, MainMenuShapes,
                         ::testing::Values(Shape{540, 1170}, Shape{2340, 1080}, Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& p) {
                             // Built from the parameter, so a failing shape can be picked out by
                             // its size instead of its index.
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });
