// The scene base: background and layout size, navigation buttons, the device
// keys, the working band for dragged tools, the daily-bonus hint, and the
// house-icons banner rule.
#include <gtest/gtest.h>
#include "GameTestSupport.h"
#include "core/BackgroundBleed.h"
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

// Up and down the working band; sideways the finger's x, but the whole tool
// stays inside the window (the background, 760 wide, is centred in the
// 768-wide window: its x runs from -4 to 764 across the window).
TEST_F(BaseSceneTest, MoveInBoundKeepsToolsInTheWorkingBandAndTheWindow) {
    NavScene* scene = run(NavScene::create(false));
    const float h = kSceneH;
    struct Case {
        Vec2 in, out;
    };
    const Case dot[] = {
        {{100, 0.8f * h}, {100, 0.8f * h}},  // at the band's edges: unchanged
        {{100, 0.2f * h}, {100, 0.2f * h}}, {{100, 0.9f * h}, {100, 0.8f * h}},
        {{100, 0.1f * h}, {100, 0.2f * h}}, {{-4, 0.5f * h}, {-4, 0.5f * h}},  // on the window's edge
        {{-50, 0.5f * h}, {-4, 0.5f * h}},  {{900, -300}, {764, 0.2f * h}},
    };
    Sprite* point = Sprite::create();
    scene->addChild(point);
    for (const Case& c : dot) {
        scene->moveInBound(point, c.in);
        EXPECT_EQ(point->getPosition(), c.out) << c.in.x << "," << c.in.y;
    }
    // A tool 100 wide keeps its half inside: its centre from 46 to 714.
    Sprite* tool = Sprite::create("Navigation/next.png");
    scene->addChild(tool);
    const Case wide[] = {
        {{46, 0.5f * h}, {46, 0.5f * h}}, {{10, 0.5f * h}, {46, 0.5f * h}}, {{740, 0.5f * h}, {714, 0.5f * h}}};
    for (const Case& c : wide) {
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

// A tall phone's window (540 x 1170): the design box is 540 x 720 with
// margins of 225 above and below, which the bleed picture fills.
class BackgroundBleedTest : public BaseSceneTest {
protected:
    BackgroundBleedTest() {
        width = 540;
        height = 1170;
    }
    void SetUp() override {
        BaseSceneTest::SetUp();
        Director::instance()->fitDesignSize(Size(768, 1024));
        // A design picture whose top row is red and bottom row blue, the rest grey.
        std::vector<uint8_t> px(size_t(768) * 1024 * 4, 200);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        for (int x = 0; x < 768; ++x) {
            uint8_t* top = &px[size_t(x) * 4];
            uint8_t* bottom = &px[(size_t(1023) * 768 + size_t(x)) * 4];
            top[0] = 255, top[1] = top[2] = 0;
            bottom[0] = bottom[1] = 0, bottom[2] = 255;
        }
        writePicture("Fit/bg.png", 1, 1);  // makes the folder
        Ref<Image> img(Image::create());
        ASSERT_TRUE(img->initWithRGBA(768, 1024, px.data()));
        ASSERT_TRUE(img->saveToFile(assetDir + "Fit/bg.png", false));
    }
    class FitScene : public BaseScene {
    public:
        static FitScene* create() { return createWith<FitScene>(); }
        bool init() override {
            if (!BaseScene::init()) return false;
            setBackground("Fit/bg.png");
            return true;
        }
    };
    // The colour of the last frame at window point (x, y), y up.
    Color4B pixelAt(int x, int y) {
        const std::string file = writableDir + "/frame.png";
        EXPECT_TRUE(Director::instance()->getRenderer()->saveFrame(file));
        Ref<Image> img(Image::create());
        EXPECT_TRUE(img->initWithImageFile(file));
        const size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
        const auto& px = img->rgba();
        return Color4B(px[i], px[i + 1], px[i + 2], px[i + 3]);
    }
};

TEST_F(BackgroundBleedTest, TheBleedPictureFillsTheMarginsUnderTheBackground) {
    writePicture("Bleed/Fit/bg.png", 1200, 900);  // a placeholder of the agreed size, grey 200 at alpha 200
    FitScene* scene = run(FitScene::create());
    ASSERT_NE(scene->background, nullptr);
    EXPECT_EQ(scene->backgroundSize, Size(540, 720));  // the design box
    Sprite* bleed = nullptr;
    for (Node* c : scene->background->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(c)) bleed = s;
    ASSERT_NE(bleed, nullptr);
    EXPECT_LT(bleed->getZOrder(), 0);
    EXPECT_FLOAT_EQ(bleed->getScale(), 2);
    // 2400 x 1800 design points around the design part's centre.
    const Rect r = bleed->boundingBox();
    EXPECT_NEAR(r.size.width, 2400 * 540.0f / 768, 0.1f);
    EXPECT_NEAR(r.size.height, 1800 * 720.0f / 1024, 0.1f);
    EXPECT_NEAR(r.midX(), 270, 0.01f);
    EXPECT_NEAR(r.midY(), 360, 0.01f);
    // It draws: the margins show it over the black the frame is cleared to.
    frames(1);
    EXPECT_EQ(pixelAt(270, 1160), Color4B(156, 156, 156, 255));
    EXPECT_EQ(pixelAt(270, 5), Color4B(156, 156, 156, 255));
    EXPECT_FALSE(logged("no bleed picture"));
}

TEST_F(BackgroundBleedTest, WithoutABleedPictureTheMarginsContinueTheEdges) {
    FitScene* scene = run(FitScene::create());
    ASSERT_NE(scene->background, nullptr);
    EXPECT_EQ(logCount("BackgroundBleed: no bleed picture \"Bleed/Fit/bg.png\""), 1u);
    frames(1);
    EXPECT_EQ(pixelAt(270, 1160), Color4B(255, 0, 0, 255));  // above: the top row's red
    EXPECT_EQ(pixelAt(10, 100), Color4B(0, 0, 255, 255));    // below: the bottom row's blue
    EXPECT_EQ(pixelAt(270, 585), Color4B(200, 200, 200, 255));
}

TEST(BackgroundBleedPath, BleedSitsUnderTheImagesFolder) {
    EXPECT_EQ(BackgroundBleed::pathFor("MainMenu/bg.png"), "Bleed/MainMenu/bg.png");
    EXPECT_EQ(BackgroundBleed::pathFor("Images/EndScene/bg.png"), "Images/Bleed/EndScene/bg.png");
}
