// Character selection driven by real taps: the choice, the way on to
// washing, the interstitial on later visits, and the back key.
#include <gtest/gtest.h>
#include "JavaTestSupport.h"
#include "TestSupport.h"
#include "ads/VeltoAdServiceX.h"
#include "core/GameManager.h"
#include "salon/CharacterSelectionScene.h"
#include "salon/HairWashingScene.h"

using namespace eng;

namespace {

constexpr const char* kShowLine =
    "Velto Ad Services | Ad Type: Interstistial | Method: Show | Network: Chartboost | Placement: game_start";

class CharacterSelection : public salon_test::EngineTest {
protected:
    CharacterSelectionScene* open() {
        Director* d = Director::instance();
        if (d->getRunningScene()) d->replaceScene(CharacterSelectionScene::scene());
        else d->runWithScene(CharacterSelectionScene::scene());
        frames(1);
        return dynamic_cast<CharacterSelectionScene*>(d->getRunningScene()->getChildren().front());
    }
    Vec2 centreOf(Node* n) const { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    Node* runningLayer() const { return Director::instance()->getRunningScene()->getChildren().front(); }
};

TEST_F(CharacterSelection, FirstVisitShowsNoInterstitialLaterVisitsOneAfterOneAndAHalfSeconds) {
    GameManager::sharedGameManager();  // its set-up configures the ad service afresh
    VeltoAdServiceX* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    ads->NAS_InterstitialReady(6, "game_start");
    ads->NAS_InterstitialReady(6, "game_start");

    open();
    EXPECT_FALSE(GameManager::sharedGameManager()->firstCharacterSelection);
    seconds(3);
    EXPECT_EQ(logCount(kShowLine), 0u);

    open();
    seconds(1.4f);
    EXPECT_EQ(logCount(kShowLine), 0u);
    seconds(0.2f);
    EXPECT_EQ(logCount(kShowLine), 1u);
    seconds(3);
    EXPECT_EQ(logCount(kShowLine), 1u);  // one request per visit
}

// The 1.5 s request belongs to character selection: a child who picks a
// princess sooner must not get the ad over the washing scene.
class CharacterSelectionWithJava : public salon_test::JavaTest {};

TEST_F(CharacterSelectionWithJava, LeavingBeforeTheDelayCancelsTheInterstitial) {
    ASSERT_TRUE(startJava());
    GameManager::sharedGameManager();
    VeltoAdServiceX* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    ads->NAS_InterstitialReady(6, "game_start");
    ads->NAS_InterstitialReady(6, "game_start");
    auto shows = [this] {
        size_t n = 0;
        for (const std::string& c : java.calls()) n += c.rfind("ChartboostBridge.showInterstitial(", 0) == 0;
        return n;
    };
    auto visit = [this] {
        Director* d = Director::instance();
        if (d->getRunningScene()) d->replaceScene(CharacterSelectionScene::scene());
        else d->runWithScene(CharacterSelectionScene::scene());
        frames(1);
        return dynamic_cast<CharacterSelectionScene*>(d->getRunningScene()->getChildren().front());
    };
    visit();  // the first visit asks for nothing
    visit();
    seconds(2);
    ASSERT_EQ(shows(), 1u);  // staying, the child gets it

    CharacterSelectionScene* s = visit();
    seconds(1.2f);  // the slide to washing (0.5 s) outlasts the delay
    MenuItem* princess = s->princesses[1];
    Vec2 p = princess->getParent()->convertToWorldSpace(princess->getPosition());
    tap(p.x, p.y);
    seconds(3);
    Scene* running = Director::instance()->getRunningScene();
    EXPECT_NE(dynamic_cast<HairWashingScene*>(running->getChildren().front()), nullptr);
    EXPECT_EQ(shows(), 1u);
    EXPECT_TRUE(logged("BaseScene: request \"game_start\" cancelled, the scene is left"));
}

TEST_F(CharacterSelection, APrincessTappedWhileFlyingInIsChosen) {
    struct Case {
        int index;
        int expected;
    };
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.expected);
        CharacterSelectionScene* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GameManager::sharedGameManager()->selectedCharacter, 1);  // reset on every visit
        frames(20);                                                         // still flying: the move takes 0.7 s
        MenuItem* item = s->princesses[c.index];
        EXPECT_GT(item->numberOfRunningActions(), 1u);
        Vec2 p = centreOf(item);
        tap(p.x, p.y);
        EXPECT_EQ(GameManager::sharedGameManager()->selectedCharacter, c.expected);
        seconds(0.6f);
        EXPECT_NE(dynamic_cast<HairWashingScene*>(runningLayer()), nullptr);
    }
}

TEST_F(CharacterSelection, BackKeyQuitsTheGame) {
    open();
    seconds(1);
    Platform::backKey();
    EXPECT_TRUE(Director::instance()->isEnded());
}

}  // namespace
