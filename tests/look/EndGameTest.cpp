// The end scene on its own timeline (exact frames): the finished look, the
// automatic flash and every photo press, the frame's buttons only while it
// is shown, one "game_end" request per visit, and the ways out.
#include <gtest/gtest.h>
#include "LookTestSupport.h"
#include "ads/VeltoAdServiceX.h"
#include "menus/MainMenuScene.h"
#include "salon/CharacterSelectionScene.h"
#include "salon/EndGameScene.h"
#include "salon/SalonPrincess.h"

using namespace eng;
using namespace look_test;

namespace {

constexpr const char* kEndAdShown =
    "Velto Ad Services | Ad Type: Interstistial | Method: Show | Network: Chartboost | Placement: game_end";

class EndGame : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        // Ready several times over, so that a second request would show too.
        VeltoAdServiceX* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
        for (int i = 0; i < 4; ++i) ads->NAS_InterstitialReady(6, "game_end");
        gm->firstCharacterSelection = false;
    }
    EndGameScene* enter(int styleNumber, int colorNumber, int crownNumber, int necklaceNumber) {
        gm->player->hairStyle = style(styleNumber);
        gm->player->hairColor = colorNumber ? color(colorNumber) : nullptr;
        gm->player->crown = crownNumber ? crownItem(crownNumber) : nullptr;
        gm->player->necklace = necklaceNumber ? necklaceItem(necklaceNumber) : nullptr;
        scene = open<EndGameScene>();
        return scene;
    }
    size_t cameraClicks() const { return callCount(event("Gameplay", "Camera Button", "Camera Clicks")); }
    // Where a frame button is once the frame is shown at its normal size.
    Vec2 framedSpot(const MenuItem* item) const { return scene->background->convertToWorldSpace(item->getPosition()); }

    EndGameScene* scene = nullptr;
};

TEST_F(EndGame, TheStyleInHerOwnColourWithoutJewellery) {
    ASSERT_NE(enter(4, 0, 0, 0), nullptr);
    EXPECT_TRUE(shows(scene->hair, "GridItems/Hair/4/white.png"));
    EXPECT_EQ(scene->hair->getColor(), SalonPrincess::washingHairColor());
    ASSERT_EQ(scene->hair->getChildren().size(), 1u);
    EXPECT_TRUE(shows(scene->hair->getChildren().front(), "GridItems/Hair/4/alpha.png"));
    EXPECT_EQ(scene->crown, nullptr);
    EXPECT_EQ(scene->necklace, nullptr);
    EXPECT_TRUE(childrenShowing(scene->princess, "GridItems/Crown/").empty());
    EXPECT_TRUE(childrenShowing(scene->princess, "GridItems/Necklace/").empty());
    EXPECT_EQ(callCount("AdsHandler.GASendScreenMeasure(\"End Screen\")"), 1u);
}

TEST_F(EndGame, TheFullLookAsDecorationLeftIt) {
    ASSERT_NE(enter(6, 7, 3, 9), nullptr);
    const Size p = scene->princess->getContentSize();
    EXPECT_TRUE(shows(scene->hair, "GridItems/Hair/6/white.png"));
    EXPECT_EQ(scene->hair->getColor(), Color3B(240, 0, 255));
    ASSERT_EQ(scene->hair->getChildren().size(), 1u);
    EXPECT_TRUE(shows(scene->hair->getChildren().front(), "GridItems/Hair/6/alpha.png"));
    EXPECT_EQ(scene->hair->getPosition(), Vec2(0.495f * p.width, 0.65f * p.height));
    EXPECT_TRUE(shows(scene->crown, "GridItems/Crown/3.png"));
    EXPECT_EQ(scene->crown->getPosition(), Vec2(0.5f * p.width, p.height));
    EXPECT_EQ(scene->crown->getZOrder(), 10);
    EXPECT_TRUE(shows(scene->necklace, "GridItems/Necklace/9.png"));
    EXPECT_EQ(scene->necklace->getPosition(), Vec2(0.485f * p.width, 0.15f * p.height));
    EXPECT_EQ(scene->necklace->getZOrder(), 10);
}

TEST_F(EndGame, TheVisitsTimelineFlashAdFrame) {
    ASSERT_NE(enter(1, 2, 1, 5), nullptr);
    EXPECT_FALSE(scene->frame->isVisible());
    EXPECT_FLOAT_EQ(scene->frame->getScale(), 2.0f);
    EXPECT_EQ(scene->whiteLayer->getOpacity(), 0);

    seconds(0.95f);
    EXPECT_EQ(effectCount("Sounds/camera_shutter.wav"), 0u);
    seconds(0.1f);  // 1 s: the shutter and the flash
    EXPECT_EQ(effectCount("Sounds/camera_shutter.wav"), 1u);
    EXPECT_GT(scene->whiteLayer->getOpacity(), 200);
    EXPECT_EQ(logCount(kEndAdShown), 0u);

    seconds(0.5f);  // 1.5 s: the interstitial
    EXPECT_EQ(logCount(kEndAdShown), 1u);
    EXPECT_EQ(cameraClicks(), 0u);
    EXPECT_FALSE(scene->frame->isVisible());

    seconds(0.5f);  // 2 s: the flash is over, stars, the frame zooms in
    EXPECT_EQ(cameraClicks(), 1u);
    EXPECT_EQ(scene->whiteLayer->getOpacity(), 0);
    EXPECT_TRUE(scene->frame->isVisible());
    bool stars = false;
    for (Node* c : scene->getChildren()) stars |= dynamic_cast<ParticleSystem*>(c) && c->getZOrder() == 3;
    EXPECT_TRUE(stars);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(scene->frame->getScale(), 1.0f);

    // Photo again: frame away at twice its size, another flash, another click.
    tapNode(scene->photoButton);
    EXPECT_FALSE(scene->frame->isVisible());
    EXPECT_FLOAT_EQ(scene->frame->getScale(), 2.0f);
    EXPECT_EQ(effectCount("Sounds/camera_shutter.wav"), 2u);
    seconds(1.05f);
    EXPECT_EQ(cameraClicks(), 2u);
    EXPECT_TRUE(scene->frame->isVisible());
    // Pressed again mid-zoom: the zoom does not carry on under the flash.
    frames(6);
    tapNode(scene->photoButton);
    EXPECT_FLOAT_EQ(scene->frame->getScale(), 2.0f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(scene->frame->getScale(), 2.0f);
    seconds(0.6f);
    EXPECT_EQ(cameraClicks(), 3u);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(scene->frame->getScale(), 1.0f);

    seconds(3);
    EXPECT_EQ(logCount(kEndAdShown), 1u);  // once per visit
    EXPECT_EQ(cameraClicks(), 3u);
}

TEST_F(EndGame, WhileAFlashRunsTheFrameButtonsTakeNoTouchNextCharacterDoes) {
    ASSERT_NE(enter(1, 0, 1, 5), nullptr);
    seconds(1.2f);  // flashing
    mark();
    for (MenuItem* item : {scene->mainButton, scene->photoButton, scene->feedbackButton}) {
        tapAt(framedSpot(item));
        tapNode(item);
    }
    EXPECT_EQ(runningLayer(), scene);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(effectCount("Sounds/camera_shutter.wav"), 0u);
    EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 0u);

    tapNode(scene->nextCharacterButton);
    EXPECT_EQ(events(), std::vector<std::string>{event("Gameplay", "Next Character Button", "Next Character Clicks")});
    EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 1u);
    EXPECT_EQ(effectCount("Sounds/shimmer2.wav"), 0u);
    EXPECT_NE(dynamic_cast<FadeTransition*>(Director::instance()->getRunningScene()), nullptr);
    // The request due at 1.5 s goes with the scene: no ad over the next one.
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<CharacterSelectionScene*>(runningLayer()), nullptr);
    seconds(2);
    EXPECT_EQ(logCount(kEndAdShown), 0u);
}

TEST_F(EndGame, FeedbackAsksForARatingMainMenuSlidesInFromTheLeft) {
    ASSERT_NE(enter(1, 0, 0, 0), nullptr);
    seconds(2.4f);
    mark();
    tapNode(scene->feedbackButton);
    EXPECT_EQ(events(), std::vector<std::string>{event("Gameplay", "Feedback Button", "Feedback Clicks")});
    EXPECT_EQ(callCount("AdsHandler.rateApp(\"\")"), 1u);
    EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 1u);

    mark();
    tapNode(scene->mainButton);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(effectCount("Sounds/btn_click.wav"), 1u);
    EXPECT_NE(dynamic_cast<MoveInTransition*>(Director::instance()->getRunningScene()), nullptr);
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(runningLayer()), nullptr);
}

TEST_F(EndGame, TheBackKeyQuits) {
    ASSERT_NE(enter(1, 0, 0, 0), nullptr);
    seconds(0.5f);
    Platform::backKey();
    EXPECT_TRUE(Director::instance()->isEnded());
}

// Next character at its largest in the pulse stays inside the frame's
// window (the picture's border is 46 points wide at the sides, 40 at the
// bottom, and the ribbon's 112 at the top) and clear of the frame's buttons.
TEST_F(EndGame, NextCharacterAtItsLargestStaysInsideTheFrameAndClearOfItsButtons) {
    ASSERT_NE(enter(1, 0, 0, 0), nullptr);
    seconds(2.5f);
    auto box = [](const Node* n, float scale) {
        const Size s = n->getContentSize();
        const Vec2 c = n->getPosition();
        return Rect(c.x - 0.5f * scale * s.width, c.y - 0.5f * scale * s.height, scale * s.width, scale * s.height);
    };
    const Rect next = box(scene->nextCharacterButton, 1.2f);
    const Rect f = scene->frame->boundingBox();
    const Rect window(f.minX() + 46, f.minY() + 40, f.size.width - 92, f.size.height - 152);
    EXPECT_GE(next.minX(), window.minX());
    EXPECT_LE(next.maxX(), window.maxX());
    EXPECT_GE(next.minY(), window.minY());
    EXPECT_LE(next.maxY(), window.maxY());
    for (const MenuItem* b : {scene->mainButton, scene->photoButton, scene->feedbackButton}) {
        const Rect r = box(b, 1.0f);
        EXPECT_FALSE(next.intersectsRect(r)) << "over " << b->getPosition().x << ", " << b->getPosition().y;
    }
}

// On every window shape the burst starts at the design screen's centre (the
// window's centre: the design box sits centred in it) and the flash whitens
// the whole window, margins included.
struct Shape {
    int w, h;
};
class EndGameShapes : public EndGame, public ::testing::WithParamInterface<Shape> {
protected:
    EndGameShapes() {
        width = GetParam().w;
        height = GetParam().h;
    }
};

TEST_P(EndGameShapes, TheStarsBurstAtTheDesignCentreAndTheFlashCoversTheWindow) {
    ASSERT_NE(enter(1, 0, 0, 0), nullptr);
    seconds(1.1f);  // flashing
    const Size wl = scene->whiteLayer->getContentSize();
    const Rect flash =
        scene->whiteLayer->getParent()->nodeToWorldTransform().applyToRect(Rect(scene->whiteLayer->getPosition(), wl));
    EXPECT_NEAR(flash.minX(), 0, 0.5f);
    EXPECT_NEAR(flash.minY(), 0, 0.5f);
    EXPECT_NEAR(flash.maxX(), float(width), 0.5f);
    EXPECT_NEAR(flash.maxY(), float(height), 0.5f);

    seconds(0.95f);  // the stars
    const ParticleSystem* stars = nullptr;
    for (Node* c : scene->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(c)) stars = p;
    ASSERT_NE(stars, nullptr);
    const Vec2 at = scene->convertToWorldSpace(stars->getPosition());
    const Rect box = Director::instance()->getDesignBox();
    EXPECT_NEAR(at.x, box.midX(), 0.5f);
    EXPECT_NEAR(at.y, box.midY(), 0.5f);
    EXPECT_NEAR(at.x, 0.5f * float(width), 0.5f);
    EXPECT_NEAR(at.y, 0.5f * float(height), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, EndGameShapes,
                         ::testing::Values(Shape{540, 1170}, Shape{768, 1024}, Shape{1024, 768}, Shape{2340, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace
