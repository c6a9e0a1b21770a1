// The scene base: background and layout size, navigation buttons, the device
// keys, the working band for dragged tools, the daily-bonus hint, and the
// house-icons banner rule.
#include <gtest/gtest.h>
#include "GameTestSupport.h"
#include "core/BaseScene.h"
#include "DesignCheckScene.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "catalogue/GridLayer.h"
#include "menus/MainMenuScene.h"
#include "menus/PlayBonusMessage.h"

using namespace eng;

namespace {

// A salon-like scene: background, buttons, and counters for its handlers.
class NavScene : public BaseScene {
public:
    static NavScene* create(bool buttons, bool nextVisible = true) {
        NavScene* s = new NavScene();
        s->withButtons = buttons;
        s->nextVisible = nextVisible;
        if (!s->init()) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    bool init() override {
        if (!BaseScene::init()) return false;
        setBackground("Test/bg.png");
        if (withButtons) setNavButtons(nextVisible);
        return true;
    }
    void nextBtnPressed() override { ++nexts; }
    void prevBtnPressed() override { ++prevs; }
    bool withButtons = true, nextVisible = true;
    int nexts = 0, prevs = 0;
};

// Keeps the base handlers, as a scene that forgot to override them.
class BareScene : public BaseScene {
public:
    static BareScene* create() { return createWith<BareScene>(); }
    bool init() override {
        if (!BaseScene::init()) return false;
        setBackground("Test/bg.png");
        setNavButtons(true);
        return true;
    }
};

}  // namespace

class BaseSceneTest : public salon_test::GameTest {
protected:
    template <class T>
    T* run(T* layer) {
        Scene* s = Scene::create();
        s->addChild(layer);
        Director::instance()->runWithScene(s);
        frames(1);
        return layer;
    }
};

TEST_F(BaseSceneTest, BaseSetUpAllowsHouseIconsAndMeasuresTheWindow) {
    GameManager::sharedGameManager()->houseIconsAllowed = false;
    auto* scene = new NavScene();
    scene->withButtons = false;
    ASSERT_TRUE(scene->BaseScene::init());
    EXPECT_TRUE(GameManager::sharedGameManager()->houseIconsAllowed);
    EXPECT_EQ(scene->backgroundSize, Size(768, 1024));
    EXPECT_TRUE(scene->isKeypadEnabled());
    scene->setBackground("Test/bg.png");
    EXPECT_EQ(scene->backgroundSize, Size(kSceneW, kSceneH));
    EXPECT_EQ(scene->background->getPosition(), Vec2(384, 512));
    EXPECT_EQ(scene->background->getZOrder(), 0);
    scene->release();
}

TEST_F(BaseSceneTest, MoveInBoundKeepsToolsInTheWorkingBand) {
    NavScene* scene = run(NavScene::create(false));
    const float h = kSceneH;
    struct Case {
        Vec2 in, out;
    };
    const Case cases[] = {
        {{100, 0.8f * h}, {100, 0.8f * h}},  // at the band's edges: unchanged
        {{100, 0.2f * h}, {100, 0.2f * h}}, {{100, 0.9f * h}, {100, 0.8f * h}},
        {{100, 0.1f * h}, {100, 0.2f * h}}, {{-50, 0.5f * h}, {-50, 0.5f * h}},  // x is never touched
        {{900, -300}, {900, 0.2f * h}},
    };
    Sprite* tool = Sprite::create();
    scene->addChild(tool);
    for (const Case& c : cases) {
        scene->moveInBound(tool, c.in);
        EXPECT_EQ(tool->getPosition(), c.out) << c.in.x << "," << c.in.y;
    }
}

TEST_F(BaseSceneTest, NavButtonsSitOnTheBackgroundAndNextBobs) {
    NavScene* scene = run(NavScene::create(true, false));
    ASSERT_NE(scene->nextButton, nullptr);
    ASSERT_NE(scene->backButton, nullptr);
    const float w = kSceneW, h = kSceneH;
    EXPECT_EQ(scene->backButton->getPosition(), Vec2(0.25f * w, 0.1f * h));
    EXPECT_FALSE(scene->nextButton->isVisible());
    EXPECT_TRUE(scene->backButton->isVisible());
    Node* menu = scene->nextButton->getParent();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), scene->background);
    EXPECT_EQ(menu->getZOrder(), 15);
    // The bob runs even while the button is hidden: out in 0.5 s, home in 0.5 s.
    seconds(0.5f - 1.0f / 60);
    EXPECT_NEAR(scene->nextButton->getPositionX(), 0.73f * w, 1e-3);
    seconds(0.5f);
    EXPECT_NEAR(scene->nextButton->getPositionX(), 0.75f * w, 1e-3);
    seconds(0.5f);
    EXPECT_NEAR(scene->nextButton->getPositionX(), 0.73f * w, 1e-3);
    EXPECT_FLOAT_EQ(scene->nextButton->getPositionY(), 0.1f * h);
}

TEST_F(BaseSceneTest, ButtonsCallTheScenesHandlers) {
    NavScene* scene = run(NavScene::create(true, true));
    tapNode(scene->nextButton);
    tapNode(scene->backButton);
    EXPECT_EQ(scene->nexts, 1);
    EXPECT_EQ(scene->prevs, 1);
}

TEST_F(BaseSceneTest, BaseHandlersReportAnAssertion) {
    BareScene* scene = run(BareScene::create());
    tapNode(scene->nextButton);
    tapNode(scene->backButton);
    ASSERT_EQ(messageBoxes.size(), 2u);
    for (auto& box : messageBoxes) EXPECT_EQ(box.title, "Assert error");
    EXPECT_NE(messageBoxes[0].message.find("BaseScene.cpp function:nextBtnPressed line:"), std::string::npos)
        << messageBoxes[0].message;
    EXPECT_NE(messageBoxes[1].message.find("function:prevBtnPressed line:"), std::string::npos);
}

TEST_F(BaseSceneTest, BackKeyGoesBackEvenWithTheBackButtonHidden) {
    NavScene* scene = run(NavScene::create(true));
    scene->backButton->setVisible(false);
    Platform::backKey();
    frames(1);
    EXPECT_EQ(scene->prevs, 1);
    EXPECT_FALSE(Director::instance()->isEnded());
}

TEST_F(BaseSceneTest, BackKeyWithoutABackButtonPausesTheMusicAndQuits) {
    SoundManager::sharedSoundManager()->playBackgroundMusic();
    NavScene* scene = run(NavScene::create(false));
    Platform::backKey();
    EXPECT_EQ(scene->prevs, 0);
    EXPECT_TRUE(Director::instance()->isEnded());
    EXPECT_TRUE(Audio::instance()->isBackgroundMusicPaused());
    EXPECT_FALSE(Platform::frame());
}

TEST_F(BaseSceneTest, MenuKeyDoesNothing) {
    NavScene* scene = run(NavScene::create(true));
    Platform::menuKey();
    frames(1);
    EXPECT_EQ(scene->prevs + scene->nexts, 0);
    EXPECT_FALSE(Director::instance()->isEnded());
}

// The hint's whole run, seen from the board: below the window, up for 2 s,
// and back down.
TEST_F(BaseSceneTest, HintSlidesUpHoldsAndSlidesOut) {
    NavScene* scene = run(NavScene::create(false));
    scene->addPlayDailyBonusPopup();
    PlayBonusMessage* hint = scene->playBonusMessage;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getParent(), scene);
    EXPECT_EQ(hint->getZOrder(), 300);
    EXPECT_EQ(hint->getPosition(), Vec2(384, -kHintH));
    // Wholly below the window.
    EXPECT_LE(hint->board->convertToWorldSpace(Vec2(0, kHintH)).y, 0.0f);
    EXPECT_FALSE(scene->playBonusMessageShown);

    scene->showPlayDailyBonusMessage();
    EXPECT_TRUE(scene->playBonusMessageShown);
    seconds(0.4f);
    EXPECT_NEAR(hint->getPositionY(), kHintH / 2.0f, 1e-3);
    seconds(2.0f);
    EXPECT_NEAR(hint->getPositionY(), kHintH / 2.0f, 1e-3);
    seconds(0.45f);
    EXPECT_FALSE(scene->playBonusMessageShown);
    EXPECT_NEAR(hint->getPositionY(), -kHintH / 2.0f, 1e-3);
    EXPECT_LE(hint->board->convertToWorldSpace(Vec2(0, kHintH)).y, 1e-3);
    EXPECT_EQ(hint->getParent(), scene);  // kept for the next time
}

TEST_F(BaseSceneTest, HideWithoutAHintDoesNothing) {
    NavScene* scene = run(NavScene::create(false));
    scene->hidePlayDailyBonusMessage();
    EXPECT_EQ(scene->playBonusMessage, nullptr);
}

// Taps on a locked item in a real picker, through the design-check scene.
class HintThroughPicker : public salon_test::GameTest {
protected:
    void SetUp() override {
        salon_test::GameTest::SetUp();
        Director::instance()->runWithScene(DesignCheckScene::scene());
        frames(1);
        scene = dynamic_cast<DesignCheckScene*>(Director::instance()->getRunningScene()->getChildren().at(0));
        ASSERT_NE(scene, nullptr);
    }
    // Opens the hair-style picker and taps hair "4", which is locked.
    void tapLockedHair() {
        MenuItem* hairButton = dynamic_cast<MenuItem*>(scene->buttons->getChildren().at(0));
        ASSERT_NE(hairButton, nullptr);
        tapNode(hairButton);
        ASSERT_NE(scene->picker, nullptr);
        GridLayer* picker = scene->picker;
        seconds(0.5f);
        tapNode(picker->cells->at<Node>(3));
    }
    DesignCheckScene* scene = nullptr;
};

TEST_F(HintThroughPicker, ThreeTapsWithinTwoSecondsShowTheHintOnce) {
    tapLockedHair();
    const double shownAt = Director::instance()->getTotalTime();
    ASSERT_TRUE(scene->playBonusMessageShown);
    PlayBonusMessage* hint = scene->playBonusMessage;
    tapLockedHair();
    tapLockedHair();
    EXPECT_LT(Director::instance()->getTotalTime() - shownAt, 2.0);
    EXPECT_EQ(scene->playBonusMessage, hint);
    // A restarted hint would still be up 2.4 s after the first tap.
    seconds(float(shownAt + 2.4 + 0.4 - Director::instance()->getTotalTime()) + 3.0f / 60);
    EXPECT_FALSE(scene->playBonusMessageShown);
    EXPECT_NEAR(hint->getPositionY(), -kHintH / 2.0f, 1e-3);

    // After it slid out, the next tap shows it again.
    tapLockedHair();
    EXPECT_TRUE(scene->playBonusMessageShown);
    seconds(0.4f);
    EXPECT_NEAR(hint->getPositionY(), kHintH / 2.0f, 1e-3);
}

TEST_F(HintThroughPicker, AFreeItemIsShownAndTheButtonsComeBack) {
    MenuItem* colourButton = dynamic_cast<MenuItem*>(scene->buttons->getChildren().at(1));
    tapNode(colourButton);
    EXPECT_FALSE(scene->buttons->isEnabled());
    GridLayer* picker = scene->picker;
    seconds(0.5f);
    tapNode(picker->cells->at<Node>(0));
    EXPECT_TRUE(scene->buttons->isEnabled());
    EXPECT_FALSE(scene->playBonusMessageShown);
    ASSERT_NE(scene->chosen, nullptr);
    EXPECT_EQ(scene->chosen->getColor(), Color3B(0, 228, 255));
    EXPECT_EQ(scene->caption->getString(), "HairColor 1");
}

// The banner is asked for on scenes that keep house icons allowed; the main
// menu clears the flag before its background, so it never asks.
TEST_F(BaseSceneTest, HouseIconsBannerOnlyWhereScenesAllowIt) {
    GameManager::sharedGameManager()->houseAdBannerShown = true;
    auto bannerShown = [this](Node* scene) {
        bool child = false;
        for (Node* c : scene->getChildren()) child |= c->getZOrder() == 100;
        return child || logged("house icons banner");
    };
    MainMenuScene* menu = MainMenuScene::create();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(GameManager::sharedGameManager()->houseIconsAllowed);
    EXPECT_FALSE(bannerShown(menu));

    NavScene* salon = NavScene::create(true);
    EXPECT_TRUE(bannerShown(salon));

    // Without the house-ad banner selected, no scene asks.
    logs.clear();
    GameManager::sharedGameManager()->houseAdBannerShown = false;
    EXPECT_FALSE(bannerShown(NavScene::create(true)));
}
