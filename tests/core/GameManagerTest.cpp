// The shared game state: values after set-up, design-screen conversions, the
// first-session rule across a restart, the server fetch and the delegate.
#include <gtest/gtest.h>
#include "GameTestSupport.h"
#include "ads/VeltoAdServiceX.h"
#include "ads/VeltoHouseAdsX.h"
#include "core/SoundManager.h"
#include "menus/DailyBonus.h"
#include "promo/CrossPromoX.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "server/VeltoGRPServer.h"

using namespace eng;

class GameManagerTest : public salon_test::GameTest {};

TEST_F(GameManagerTest, SetUpValues) {
    GameManager* gm = GameManager::sharedGameManager();
    EXPECT_EQ(gm, GameManager::sharedGameManager());
    EXPECT_EQ(gm, GameManager::m_mySingleton);
    EXPECT_EQ(gm->publisherBrand, 1);
    EXPECT_EQ(gm->screenOrientation, 1);
    EXPECT_EQ(gm->houseBannerPlacement, 1);
    EXPECT_TRUE(gm->firstCharacterSelection);
    EXPECT_TRUE(gm->signInDisabled);
    EXPECT_FALSE(gm->showPlayGamePromo);
    EXPECT_FALSE(gm->houseAdBannerShown);
    EXPECT_FALSE(gm->houseIconsAllowed);
    EXPECT_TRUE(gm->serverRequestPending);
    EXPECT_EQ(gm->mainMenu, nullptr);
    EXPECT_EQ(gm->selectedCharacter, 1);
    EXPECT_FALSE(gm->isAfterFirstSession);
    EXPECT_EQ(gm->server, nullptr);
    ASSERT_TRUE(gm->player);
    EXPECT_EQ(gm->player->hairStyle, nullptr);
    EXPECT_EQ(gm->player->hairColor, nullptr);
    EXPECT_EQ(gm->player->crown, nullptr);
    EXPECT_EQ(gm->player->necklace, nullptr);
    // The set-up also gave the ad service its built-in placements.
    EXPECT_FALSE(VeltoAdServiceX::sharedVeltoAdServiceX()->priorityLists.empty());
    // Survives the frame's pool drain.
    frames(1);
    EXPECT_EQ(gm->hairStyles->count(), 9u);
    EXPECT_NE(gm->player->refCount(), 0u);
}

class GameManagerSmallWindow : public salon_test::GameTest {
protected:
    GameManagerSmallWindow() {
        width = 384;
        height = 640;
    }
};

// 384 x 640 is taller than 3:4: the design screen fits the width, so its box
// is 384 x 512 and design lengths convert into the box, not the window.
TEST_F(GameManagerSmallWindow, DesignLengthsScaleToTheDesignBox) {
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, width, height);
    struct Case {
        float (*fn)(float);
        float in, out;
    };
    const Case cases[] = {
        {&GameManager::getHeightAdjustedPoint, 1024, 512}, {&GameManager::getHeightAdjustedPoint, 200, 100},
        {&GameManager::getWidthAdjustedPoint, 768, 384},   {&GameManager::getWidthAdjustedPoint, -10, -5},
        {&GameManager::getWidthAdjustedPoint, 0, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.fn(c.in), c.out) << c.in;
}

TEST_F(GameManagerTest, FirstSessionIsAnsweredOncePerInstallation) {
    GameManager* gm = GameManager::sharedGameManager();
    SettingsStore* store = SettingsStore::instance();
    EXPECT_FALSE(gm->checkAfterFisrtSession());
    EXPECT_FALSE(gm->isAfterFirstSession);
    EXPECT_TRUE(store->getBool("isAfterFirstSession", false));
    ASSERT_TRUE(store->hasKey("GameSessionCount"));
    EXPECT_EQ(store->getInteger("GameSessionCount", -1), 0);
    EXPECT_TRUE(gm->checkAfterFisrtSession());

    // A restart: the answer comes from disk.
    store->setInteger("GameSessionCount", 7);
    store->flush();
    store->close();
    store->reopen();
    gm->isAfterFirstSession = false;
    EXPECT_TRUE(gm->checkAfterFisrtSession());
    EXPECT_TRUE(gm->isAfterFirstSession);
    EXPECT_EQ(store->getInteger("GameSessionCount", -1), 7);  // only the first session resets it
}

TEST_F(GameManagerTest, DelegateCallbacksLogAndHandOn) {
    GameManager* gm = GameManager::sharedGameManager();
    gm->onCrossPromoResponse(nullptr, true);
    EXPECT_TRUE(logged("GRPSDK::Delegate Received"));
    EXPECT_TRUE(logged("GRPSDK::SuperCrossPromo Value : True"));
    gm->onCrossPromoResponse(Array::create(), false);
    EXPECT_TRUE(logged("GRPSDK::SuperCrossPromo Value : False"));

    // No dictionary: the ad service falls back to its defaults.
    VeltoAdServiceX* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    ads->priorityLists.clear();
    gm->onAdMediationResponse(nullptr);
    EXPECT_TRUE(logged("SDK::Ad Mediation Dictionary Received"));
    EXPECT_FALSE(ads->priorityLists.empty());
}

TEST_F(GameManagerTest, ServerFetchRunsAtMostOnce) {
    GameManager* gm = GameManager::sharedGameManager();
    gm->initiateVeltoGRPSDK();
    EXPECT_EQ(logCount("SDK::TEST::initiateVeltoGRPSDK()"), 1u);
    // The fetch started: the client asked the server, or with no network
    // went to its cache, once.
    auto started = [&] {
        return logCount("SDK::requesting the game implementation") + logCount("SDK::no network (status ");
    };
    ASSERT_FALSE(gm->serverRequestPending);
    EXPECT_EQ(gm->server, VeltoGRPServer::instance());
    EXPECT_EQ(started(), 1u);
    gm->initiateVeltoGRPSDK();
    EXPECT_EQ(logCount("SDK::TEST::initiateVeltoGRPSDK()"), 1u);
    EXPECT_EQ(started(), 1u);
}

class GameManagerJavaTest : public salon_test::GameJavaTest {};

TEST_F(GameManagerJavaTest, WithSignInDisabledTheFetchNeverAsksPlayServices) {
    GameManager* gm = GameManager::sharedGameManager();
    ASSERT_TRUE(gm->signInDisabled);
    java.mark();
    gm->initiateVeltoGRPSDK();
    for (auto& c : java.calls()) EXPECT_EQ(c.rfind("GameCenter.", 0), std::string::npos) << c;
}

// The hub of singletons made in any order: each case (a process of its own)
// makes one of them first, then the rest; each comes out whole, the game
// manager's set-up still builds the catalogue and configures the ad
// service, and no accessor depends on another having run before it.
struct FirstSingleton {
    const char* name;
    const void* (*make)();
};
void PrintTo(const FirstSingleton& f, std::ostream* os) { *os << f.name; }

const FirstSingleton kFirstSingletons[] = {
    {"GameManager", [] { return static_cast<const void*>(GameManager::sharedGameManager()); }},
    {"DailyBonus", [] { return static_cast<const void*>(DailyBonus::dailyLoginBouns()); }},
    {"SoundManager", [] { return static_cast<const void*>(SoundManager::sharedSoundManager()); }},
    {"VeltoAdServiceX", [] { return static_cast<const void*>(VeltoAdServiceX::sharedVeltoAdServiceX()); }},
    {"CrossPromoX", [] { return static_cast<const void*>(CrossPromoX::sharedCrossPromoX()); }},
    {"VeltoGRPServer", [] { return static_cast<const void*>(VeltoGRPServer::instance()); }},
    {"VeltoHouseAdsX", [] { return static_cast<const void*>(VeltoHouseAdsX::sharedVeltoHouseAdsX()); }},
};

class SingletonFirst : public salon_test::GameTest, public ::testing::WithParamInterface<FirstSingleton> {};

TEST_P(SingletonFirst, MadeFirstItAndTheRestComeOutWhole) {
    ASSERT_EQ(GameManager::existing(), nullptr) << "each case runs in a fresh process";
    const void* first = GetParam().make();
    ASSERT_NE(first, nullptr);
    for (const FirstSingleton& s : kFirstSingletons) {
        const void* made = s.make();
        EXPECT_NE(made, nullptr) << s.name;
        EXPECT_EQ(s.make(), made) << s.name << " is made once";
    }
    EXPECT_EQ(GetParam().make(), first);
    GameManager* gm = GameManager::existing();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->hairStyles);
    EXPECT_GT(gm->hairStyles->count(), 0u);
    EXPECT_FALSE(VeltoAdServiceX::sharedVeltoAdServiceX()->priorityLists.empty());
    EXPECT_TRUE(messageBoxes.empty()) << messageBoxes.front().message;
}

INSTANTIATE_TEST_SUITE_P(Hub, SingletonFirst, ::testing::ValuesIn(kFirstSingletons),
                         [](const ::testing::TestParamInfo<FirstSingleton>& p) { return std::string(p.param.name); });
