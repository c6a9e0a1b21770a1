// The loading scene: splash by brand and orientation, the spinning circle,
// the wait that starts the server fetch, the successor, moving on once, the
// back key, the release, and start-up through it.
#include <gtest/gtest.h>
#include "PromoTestSupport.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenuScene.h"
#include "promo/PlayGameScene.h"

using namespace eng;
using promo_test::PromoTest;

namespace {

class NextScene : public BaseScene {
public:
    static NextScene* create() { return createWith<NextScene>(); }
    bool init() override {
        if (!BaseScene::init()) return false;
        setBackground("Test/bg.png");
        return true;
    }
};

std::string texturePath(const Node* n) {
    auto* s = dynamic_cast<const Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->getPath() : "";
}

}  // namespace

class LoadingSceneTest : public PromoTest {
protected:
    LoadingScene* showSplash(BaseScene* next) {
        return run(CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(next));
    }
};

TEST_F(LoadingSceneTest, SplashByBrandAndOrientationWithASpinningCircleAndNoBanner) {
    startJavaWith();
    GameManager* gm = GameManager::sharedGameManager();
    gm->houseAdBannerShown = true;
    struct Case {
        int brand, orientation;
        const char* picture;
    };
    const Case cases[] = {
        {1, 1, "CrossPromoX/splash-veltoapps-portrait.png"}, {1, 2, "CrossPromoX/splash-veltoapps-landscape.png"},
        {2, 1, "CrossPromoX/splash-quillaby-portrait.png"},  {2, 2, "CrossPromoX/splash-quillaby-landscape.png"},
        {3, 0, "CrossPromoX/splash-quillaby-portrait.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        gm->publisherBrand = c.brand;
        gm->screenOrientation = c.orientation;
        LoadingScene* splash = LoadingScene::create(NextScene::create());
        EXPECT_FALSE(gm->houseIconsAllowed);
        EXPECT_EQ(texturePath(splash->background), c.picture);
        for (Node* child : splash->getChildren()) EXPECT_NE(child->getZOrder(), 100);
    }

    LoadingScene* splash = showSplash(NextScene::create());
    Sprite* circle = splash->loadingCircle;
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getParent(), splash->background);
    EXPECT_EQ(texturePath(circle), "CrossPromoX/loading_circle.png");
    EXPECT_EQ(circle->getPosition(), Vec2(0.5f * kSceneW, 0.225f * kSceneH));
    EXPECT_FLOAT_EQ(circle->getScale(), 0.45f);
    const float before = circle->getRotation();
    seconds(0.25f);
    EXPECT_NEAR(circle->getRotation() - before, 90, 1);
}

// After the wait the fetch starts and the scene given is shown, exactly it;
// the back key in the meantime changes nothing.
TEST_F(LoadingSceneTest, WaitEndsInTheFetchAndTheNextScene) {
    startJavaWith();
    NextScene* next = NextScene::create();
    LoadingScene* splash = showSplash(next);
    Platform::backKey();
    seconds(2.9f);
    EXPECT_EQ(runningLayer(), splash);
    EXPECT_FALSE(logged("GPS>>"));
    seconds(0.2f);
    EXPECT_TRUE(logged("GPS>> moveWithoutLoadComplete"));
    EXPECT_TRUE(logged("SDK::TEST::initiateVeltoGRPSDK()"));
    seconds(0.6f);
    EXPECT_EQ(runningLayer(), next);
    // The scene is gone and forgotten: a list arriving now moves nothing.
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->getLoadingScene(), nullptr);
    CrossPromoX::sharedCrossPromoX()->CPX_setGamesItemsOnResponse(Array::create());
    seconds(1);
    EXPECT_EQ(runningLayer(), next);
}

TEST_F(LoadingSceneTest, AnsweredSignInGoesThroughOnSignedInResponse) {
    startJavaWith();
    CrossPromoX::sharedCrossPromoX()->CPX_onSignedInResponse();
    NextScene* next = NextScene::create();
    showSplash(next);
    seconds(3.7f);
    EXPECT_TRUE(logged("GPS>> onSignedInResponse"));
    EXPECT_FALSE(logged("GPS>> moveWithoutLoadComplete"));
    EXPECT_EQ(runningLayer(), next);
}

// The list arriving during the wait moves the scene on; the end of the wait
// then (and a second delivery) asks for no second move.
TEST_F(LoadingSceneTest, MovesOnOnceWhenTheListArrivesDuringTheWait) {
    startJavaWith();
    NextScene* next = NextScene::create();
    LoadingScene* splash = showSplash(next);
    Ref<Scene> splashScene = Director::instance()->getRunningScene();
    seconds(2.8f);
    CrossPromoX::sharedCrossPromoX()->CPX_setGamesItemsOnResponse(Array::create());
    EXPECT_TRUE(splash->movedOn);
    Ref<Scene> first = dynamic_cast<Scene*>(next->getParent());
    ASSERT_TRUE(first);
    CrossPromoX::sharedCrossPromoX()->CPX_setGamesItemsOnResponse(Array::create());
    // Every frame shows the splash, the fade into the next scene, or it.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        Scene* running = Director::instance()->getRunningScene();
        auto* fade = dynamic_cast<TransitionScene*>(running);
        EXPECT_TRUE(running == splashScene.get() || running == first.get() || (fade && fade->getIncoming() == first))
            << "frame " << i;
    }
    EXPECT_EQ(runningLayer(), next);
    EXPECT_TRUE(logged("GPS>> moveWithoutLoadComplete"));  // the wait's end came, and was a no-op
}

TEST_F(LoadingSceneTest, PromoSwitchLeadsThroughThePlayGameScene) {
    startJavaWith();
    GameManager::sharedGameManager()->showPlayGamePromo = true;
    NextScene* next = NextScene::create();
    showSplash(next);
    seconds(3.7f);
    auto* promo = dynamic_cast<PlayGameScene*>(runningLayer());
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->nextScene.get(), next);
    // The fetch failed (no network, no cache, no default document) inside
    // the move: the server's empty list is what the scene shows, the card alone.
    EXPECT_EQ(promo->games->count(), 0u);
    EXPECT_EQ(promo->row, nullptr);
    tapNode(promo->playButton);
    seconds(1);
    EXPECT_EQ(runningLayer(), next);
}

// With the start-up switch on, the game opens on the splash and the main
// menu follows it; without it, on the main menu.
TEST_F(LoadingSceneTest, StartUpThroughTheSplash) {
    startJavaWith();
    ASSERT_FALSE(SceneTable::startsWithLoadingScene());  // the build's default
    SceneTable::setStartWithLoadingScene(true, false);
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, width, height);
    frames(1);
    auto* splash = dynamic_cast<LoadingScene*>(runningLayer());
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(splash->nextScene.get()), nullptr);
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->getLoadingScene(), splash);
    seconds(3.7f);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(runningLayer()), nullptr);
    EXPECT_FALSE(GameManager::sharedGameManager()->showPlayGamePromo);
}
