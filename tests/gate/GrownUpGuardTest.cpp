// The gate in front of what leaves the game: off, the action runs at once;
// on, it runs only after a right answer, nothing under the gate reacts
// meanwhile, and a cancelled or failed gate leaves the game as it was. Then
// the places that use it: the main menu, the house ads and the notice's link.
#include <gtest/gtest.h>
#include "GameConfig.h"
#include "GateTestSupport.h"
#include "ads/VeltoHouseAdsX.h"
#include "catalogue/Hair.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "menus/ExitDialog.h"
#include "menus/MainMenuScene.h"
#include "salon/EndGameScene.h"

// The tests drive a gate that holds back an action until its sum is answered, using simulated taps
// and time, then check which Java calls were recorded. Guard fixes the question, puts a button of
// its own under the gate and supplies the answering helper. The two derived fixtures reuse those
// helpers but swap in the launched main menu or the end scene. Each set-up must fix the question
// and switch the guard on before a test taps anything, and point the inherited scene at whatever
// is really running.
extern "C" void Java_org_salonengine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h);
extern "C" void salon_show_parental_gate();

using namespace eng;
using namespace gate_test;

namespace {

class Guard : public GateTest {
protected:
    // GateTest::SetUp may skip the test, and its return ends just that call, so the skip is
    // checked again here before the scene is touched.
    void SetUp() override {
        GateTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        // Passed on as draws 0, 19 and 2, since both numbers are lowered by one. The draws repeat
        // in threes, so every later question has the same answer.
        question(0, 20, 3);  // 23
        ImageItem* button = ImageItem::create("VeltoParentalControls/ppx_showBtn.png",
                                              "VeltoParentalControls/ppx_showBtn.png", [this](Object*) { ++taps; });
        button->setPosition(60, 20);  // below the card
        gameButtons = Menu::create({button});
        scene->addChild(gameButtons, 5);
        frames(1);
    }

    // Hides the inherited openGate(Recorder*): this one creates nothing, it looks up the gate of
    // the current guard and gives null when no guard is up.
    VeltoParentalGateX* openGate() const {
        GrownUpGuard* guard = GrownUpGuard::current();
        return guard ? guard->gate : nullptr;
    }
    // Waits for the drop-in, then types the number (nothing for 0) and Done.
    void answer(int n) {
        seconds(1.6f);
        VeltoParentalGateX* gate = openGate();
        // A failed assertion here returns from answer alone. The calling test carries on, so its
        // own expectations still run.
        ASSERT_NE(gate, nullptr);
        if (n != 0)
            for (char c : std::to_string(n)) tapNode(key(gate, c - '0'));
        tapNode(gate->doneItem);
    }
    // Valid only where Guard::SetUp has run; in the derived fixtures gameButtons stays null.
    void tapGameButton() { tapNode(gameButtons->getChildren().front()); }

    Menu* gameButtons = nullptr;
    int taps = 0;
};

TEST_F(Guard, OffTheActionRunsAtOnce) {
    // Other tests switch the guard on; the shared TearDown switches it off again, which keeps this
    // true in any test order.
    ASSERT_FALSE(GrownUpGuard::isOn());  // the build's default
    int runs = 0;
    GrownUpGuard::run([&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(GrownUpGuard::current(), nullptr);
    EXPECT_TRUE(childrenOf<GrownUpGuard>(scene).empty());
    GrownUpGuard::openURL("https://example.com/a");
    EXPECT_EQ(links(), std::vector<std::string>{openURL("https://example.com/a")});
}

TEST_F(Guard, OnARightAnswerRunsTheActionAtOnceAndOnlyThen) {
    GrownUpGuard::setOn(true);
    std::vector<std::string> order;
    GrownUpGuard::ask([&order] { order.push_back("action"); }, [&order] { order.push_back("closed"); });
    ASSERT_NE(openGate(), nullptr);
    EXPECT_TRUE(order.empty());
    answer(23);
    // The action has run by the time the tap on Done returns, while the closing callback is still
    // to come.
    EXPECT_EQ(order, std::vector<std::string>{"action"});
    seconds(1.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "closed"}));
    // The closed callback comes before the node leaves the scene, so the guard needs this further
    // wait, 2.75 seconds in all after the answer.
    seconds(1.7f);
    EXPECT_TRUE(childrenOf<GrownUpGuard>(scene).empty());
}

TEST_F(Guard, WhileItAsksNothingUnderItReactsAndACancelOrAFailureChangesNothing) {
    GrownUpGuard::setOn(true);
    int runs = 0;
    GrownUpGuard::openURL("https://example.com/store");
    seconds(1.6f);
    tapGameButton();
    EXPECT_EQ(taps, 0);
    // One gate at a time: a second request while it asks is dropped.
    GrownUpGuard::run([&runs] { ++runs; });
    EXPECT_EQ(childrenOf<GrownUpGuard>(scene).size(), 1u);

    // One more than the right answer, 23, so the gate fails.
    answer(24);
    seconds(1.05f);  // closing: the game takes touches again
    tapGameButton();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(links().empty());
    // The request made while the first gate was asking was dropped, not queued: it does not run
    // once that gate closes either.
    EXPECT_EQ(runs, 0);

    GrownUpGuard::run([&runs] { ++runs; });
    seconds(1.6f);
    tapNode(openGate()->cancelItem);
    // Tapped straight after the cancel, with no wait, to show that touches reach the game before
    // the guard's node has gone.
    tapGameButton();
    EXPECT_EQ(taps, 2);
    seconds(2);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(links().empty());
    EXPECT_TRUE(childrenOf<GrownUpGuard>(scene).empty());
}

TEST_F(Guard, TheBackKeyCancelsIt) {
    GrownUpGuard::setOn(true);
    int runs = 0;
    GrownUpGuard::run([&runs] { ++runs; });
    seconds(1.6f);
    Platform::backKey();
    frames(1);
    // One frame after the key the guard is no longer current, although its node may stay in the
    // scene until the closing is over. That is why the children are checked after a longer wait.
    EXPECT_EQ(GrownUpGuard::current(), nullptr);
    seconds(2);
    EXPECT_TRUE(childrenOf<GrownUpGuard>(scene).empty());
    EXPECT_EQ(runs, 0);
}

TEST_F(Guard, AGateGoneWithItsSceneLetsTheNextRequestAsk) {
    GrownUpGuard::setOn(true);
    GrownUpGuard::run([] {});
    ASSERT_NE(GrownUpGuard::current(), nullptr);
    // The inherited field has to follow the replacement, or the search for guards below would look
    // in the old scene.
    scene = Scene::create();
    Director::instance()->replaceScene(scene);
    frames(1);
    // If the guard that went with the old scene still counted as current, the next request would
    // be dropped as a second one.
    EXPECT_EQ(GrownUpGuard::current(), nullptr);
    int runs = 0;
    GrownUpGuard::run([&runs] { ++runs; });
    ASSERT_EQ(childrenOf<GrownUpGuard>(scene).size(), 1u);
    answer(23);
    EXPECT_EQ(runs, 1);
}

TEST_F(Guard, TestersOpenItWhateverTheSetting) {
    // The guard is left off here, so this entry point has to bring up the gate regardless of the
    // setting.
    salon_show_parental_gate();
    ASSERT_NE(openGate(), nullptr);
    answer(23);
    EXPECT_TRUE(logged("parental gate: verified"));
    seconds(1.05f);
    EXPECT_TRUE(logged("parental gate: closed, verified"));
}

TEST_F(Guard, TheNoticesLinkAsksFirst) {
    GrownUpGuard::setOn(true);
    VeltoPrivacyPolicyX::showPrivacyPolicy(scene);
    auto panels = childrenOf<VeltoPrivacyPolicyX>(scene);
    ASSERT_EQ(panels.size(), 1u);
    seconds(3.05f);
    tapNode(panels.front()->linkItem);
    EXPECT_TRUE(links().empty());
    answer(23);
    EXPECT_EQ(links(), std::vector<std::string>{openURL(config::PRIVACY_POLICY_URL)});
    // Following the link leaves the notice itself open.
    EXPECT_EQ(childrenOf<VeltoPrivacyPolicyX>(scene).size(), 1u);
}

TEST_F(Guard, AHouseInterstitialStaysUpUntilTheGateIsPassed) {
    GrownUpGuard::setOn(true);
    VeltoHouseAdsX* ads = VeltoHouseAdsX::sharedVeltoHouseAdsX();
    ads->NHA_showHouseInterstitialAd();
    seconds(1.2f);
    Node* image = ads->getInterstitialMenu()->getChildren().front();
    // Moves the tap 0.35 of the height down from the centre. For an unscaled image 400 high that
    // is 140 below the middle, or 60 above the bottom edge.
    const Vec2 onImage = centreOf(image) - Vec2(0, 0.35f * image->getContentSize().height);

    tap(onImage.x, onImage.y);
    ASSERT_NE(openGate(), nullptr);
    seconds(1.6f);
    tapNode(openGate()->cancelItem);
    seconds(2);
    // A cancel must leave the advert in place, because the second tap below goes to the same point
    // on it.
    EXPECT_NE(ads->getInterstitialMenu(), nullptr);
    EXPECT_TRUE(links().empty());

    tap(onImage.x, onImage.y);
    answer(23);
    EXPECT_EQ(links(), std::vector<std::string>{openURL(VeltoHouseAdsX::storeSearchLink())});
    // Passing the gate takes down both the advert and the dimming behind it.
    EXPECT_EQ(ads->getInterstitialMenu(), nullptr);
    EXPECT_EQ(ads->getDimBackground(), nullptr);
}

// The main menu as launched, with a network.
class GuardedMenu : public Guard {
protected:
    // Set in the constructor because GateTest::SetUp reads it to decide whether to make a scene.
    // With false, scene stays null until the set-up below assigns it, so Guard::SetUp could not
    // add its button.
    GuardedMenu() { runsOwnScene = false; }
    std::string javaSettings() const override { return "reachability = 2\n"; }
    void SetUp() override {
        // Not Guard's set-up: its question and its own buttons are not wanted here.
        GateTest::SetUp();  // NOLINT(bugprone-parent-virtual-call)
        if (::testing::Test::IsSkipped()) return;
        question(1, 30, 8);  // 22
        GrownUpGuard::setOn(true);
        // Accepted before, so the menu holds the privacy button.
        SettingsStore::instance()->setBool("VeltoPrivacyPolicy", true);
        // Launches the game, which builds the menu. The stored setting has to be in place before
        // this call for the privacy button to exist.
        Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, width, height);
        frames(1);
        Scene* running = Director::instance()->getRunningScene();
        ASSERT_TRUE(running && !running->getChildren().empty());
        menu = dynamic_cast<MainMenuScene*>(running->getChildren().front());
        ASSERT_NE(menu, nullptr);
        scene = running;
        seconds(1);
        java.mark();
    }
    MainMenuScene* menu = nullptr;
};

TEST_F(GuardedMenu, MoreFunAsksBeforeTheMoreAppsPage) {
    tapNode(menu->moreFunButton);
    EXPECT_TRUE(callsStarting("ChartboostBridge.showMoreApps").empty());
    answer(22);
    EXPECT_EQ(callsStarting("ChartboostBridge.showMoreApps"),
              std::vector<std::string>{"ChartboostBridge.showMoreApps()"});
}

TEST_F(GuardedMenu, TheBackKeyCancelsTheGateAloneWithoutAQuitQuestion) {
    tapNode(menu->moreFunButton);
    seconds(1.6f);
    Platform::backKey();
    frames(1);
    EXPECT_EQ(GrownUpGuard::current(), nullptr);
    // One key press must not serve both the gate and the menu beneath it.
    EXPECT_TRUE(childrenOf<ExitDialog>(menu->background).empty());
    seconds(2);
    EXPECT_TRUE(callsStarting("ChartboostBridge.showMoreApps").empty());
    Platform::backKey();  // the gate has gone: the menu asks again
    EXPECT_EQ(childrenOf<ExitDialog>(menu->background).size(), 1u);
}

TEST_F(GuardedMenu, ThePrivacyPageAsksFirstAndACancelLeavesTheMenuWorking) {
    tapNode(menu->privacyButton);
    ASSERT_NE(GrownUpGuard::current(), nullptr);
    seconds(1.6f);
    tapNode(openGate()->cancelItem);
    seconds(2);
    EXPECT_TRUE(links().empty());

    tapNode(menu->privacyButton);
    answer(22);
    EXPECT_EQ(links(), std::vector<std::string>{openURL(config::PRIVACY_POLICY_URL)});
    // Outlasts the closing of the first guard; a tap while it was still current would have its
    // request dropped.
    seconds(3);
    tapNode(menu->moreFunButton);
    answer(22);
    EXPECT_EQ(callsStarting("ChartboostBridge.showMoreApps").size(), 1u);
}

// The end scene's feedback button asks for a rating only past the gate.
class GuardedEndScene : public Guard {
protected:
    GuardedEndScene() { runsOwnScene = false; }
    void SetUp() override {
        GateTest::SetUp();  // NOLINT(bugprone-parent-virtual-call): as above
        if (::testing::Test::IsSkipped()) return;
        // Draws 0, 3 and 3, giving 4 + 4.
        question(0, 4, 4);  // 8
        GrownUpGuard::setOn(true);
        GameManager* gm = GameManager::sharedGameManager();
        // The player is given a hair style before the end scene is created from the game's state.
        gm->player->hairStyle = gm->hairStyles->at<Hair>(0);
        Director::instance()->runWithScene(EndGameScene::scene());
        frames(1);
        scene = Director::instance()->getRunningScene();
        end = dynamic_cast<EndGameScene*>(scene->getChildren().front());
        ASSERT_NE(end, nullptr);
        seconds(2.4f);  // the frame with its buttons is shown
        java.mark();
    }
    EndGameScene* end = nullptr;
};

TEST_F(GuardedEndScene, FeedbackAsksBeforeTheRatingRequest) {
    tapNode(end->feedbackButton);
    EXPECT_TRUE(callsStarting("AdsHandler.rateApp").empty());
    // One short of the right answer, 8. The wait after it lets the failed gate go, so that the
    // second tap can open a new one.
    answer(7);
    seconds(3);
    EXPECT_TRUE(callsStarting("AdsHandler.rateApp").empty());

    tapNode(end->feedbackButton);
    answer(8);
    // Comparing the whole list also proves that the request was made once and not repeated.
    EXPECT_EQ(callsStarting("AdsHandler.rateApp"), std::vector<std::string>{"AdsHandler.rateApp(\"\")"});
}

}  // namespace
