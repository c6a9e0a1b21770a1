// The washing scene driven as a player drives it: taps on the bottles and
// strokes over the hair through the touch dispatcher, time in exact frames.
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "core/GameManager.h"
#include "salon/HairDryingScene.h"
#include "salon/HairWashingScene.h"
#include "salon/CharacterSelectionScene.h"

using namespace eng;

namespace {

// One shower pass: slide in 0.75 s, spray 3.25 s, slide out 0.75 s.
constexpr float kShowerPass = 4.75f;

class HairWashing : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Director::instance()->fitDesignSize(Size(768, 1024));  // as the launch fits it
        Director::instance()->runWithScene(HairWashingScene::scene());
        frames(1);
        scene = dynamic_cast<HairWashingScene*>(Director::instance()->getRunningScene()->getChildren().front());
        ASSERT_NE(scene, nullptr);
    }

    // Window point of a point on the background.
    Vec2 world(Vec2 onBackground) const { return scene->background->convertToWorldSpace(onBackground); }
    Vec2 centreOf(Node* n) const { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    float W() const { return scene->background->getContentSize().width; }
    float H() const { return scene->background->getContentSize().height; }
    Vec2 inHair() const { return world({0.5f * W(), 0.58f * H()}); }

    // Strokes: one touch-move event per call, inside the hair area.
    void strokes(int n, Vec2 at) {
        Platform::touchDown(at);
        for (int i = 0; i < n; ++i) Platform::touchMove(at);
        Platform::touchUp(at);
    }

    // From scene start to the foam layer being rubbable.
    void toShampooLayer() {
        seconds(kShowerPass + 1.0f);  // first rinse, bottle drops in
        ASSERT_EQ(scene->washingMode, HairWashingScene::kShampoo);
        tap(centreOf(scene->shampooBottle).x, centreOf(scene->shampooBottle).y);
        seconds(3.5f);  // pour, foam layer, bottle leaves
        ASSERT_TRUE(scene->isTouchEnabled());
        ASSERT_TRUE(scene->hairArea);
    }
    void toConditionerLayer() {
        toShampooLayer();
        strokes(246, inHair());
        seconds(0.5f + kShowerPass + 1.0f);  // bar out, rinse, bottle drops in
        ASSERT_EQ(scene->washingMode, HairWashingScene::kConditioner);
        tap(centreOf(scene->conditionerBottle).x, centreOf(scene->conditionerBottle).y);
        seconds(3.5f);
        ASSERT_TRUE(scene->hairArea);
    }
    int starBursts() const {
        int n = 0;
        for (Node* c : scene->background->getChildren())
            if (dynamic_cast<ParticleSystem*>(c) && c->getZOrder() == 10) ++n;
        return n;
    }

    HairWashingScene* scene = nullptr;
};

TEST_F(HairWashing, TouchesAreOffDuringTheFirstRinseAndTheShampooPour) {
    EXPECT_EQ(scene->washingMode, HairWashingScene::kStart);
    EXPECT_FALSE(scene->isTouchEnabled());
    seconds(kShowerPass - 0.1f);
    EXPECT_FALSE(scene->isTouchEnabled());
    seconds(0.2f);
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_EQ(scene->washingMode, HairWashingScene::kShampoo);
    seconds(1.0f);
    tap(centreOf(scene->shampooBottle).x, centreOf(scene->shampooBottle).y);
    EXPECT_TRUE(scene->shampooBottleTapped);
    EXPECT_FALSE(scene->isTouchEnabled());
    seconds(3.4f);
    EXPECT_FALSE(scene->isTouchEnabled());
    seconds(0.2f);
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_FALSE(scene->shampooBottle);  // poured and gone
}

TEST_F(HairWashing, TwoTapsOnTheBottlePourOnce) {
    seconds(kShowerPass + 1.0f);
    Vec2 b = centreOf(scene->shampooBottle);
    tap(b.x, b.y);
    tap(b.x, b.y);
    seconds(3.5f);
    // One pour gives one foam layer of five starting bubbles.
    ASSERT_TRUE(scene->bubbles);
    EXPECT_EQ(scene->bubbles->count(), 5u);
    EXPECT_EQ(scene->barFill->getScaleY(), 0.0f);
}

TEST_F(HairWashing, TwoHundredFortyFiveStrokesFillTheBarAndTheNextCompletes) {
    toShampooLayer();
    strokes(245, inHair());
    EXPECT_EQ(scene->bubbles->count(), 250u);
    EXPECT_FLOAT_EQ(scene->barFill->getScaleY(), 1.0f);
    EXPECT_EQ(scene->washingMode, HairWashingScene::kShampoo);

    // A full bar and a stroke outside the area: nothing happens.
    strokes(1, world({0.1f * W(), 0.1f * H()}));
    EXPECT_EQ(scene->washingMode, HairWashingScene::kShampoo);
    EXPECT_EQ(scene->bubbles->count(), 250u);

    strokes(1, inHair());
    EXPECT_EQ(scene->washingMode, HairWashingScene::kRinsing);
    EXPECT_TRUE(scene->shampooFoamPending);
    EXPECT_EQ(scene->bubbles->count(), 250u);  // the completing stroke adds none
    EXPECT_FALSE(scene->isTouchEnabled());

    // The rinse takes the foam away; strokes meanwhile are ignored.
    seconds(1.0f);
    strokes(20, inHair());
    EXPECT_TRUE(scene->shampooDone);
    EXPECT_EQ(scene->bubbles->count(), 0u);
}

// The rinse fades the foam as one picture: the bubbles give way to one
// sprite where they were that looks as they did (the last frame with the
// bubbles and the first of the fade agree well below the spray), fades to
// nothing in 2 s and goes.
TEST_F(HairWashing, TheRinseFadesTheFoamAsOnePicture) {
    toShampooLayer();
    strokes(246, inHair());
    Renderer* r = Director::instance()->getRenderer();
    ASSERT_NE(r, nullptr);
    auto foamSprites = [&] {
        std::vector<Sprite*> out;
        for (Node* c : scene->background->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c); s && c->getZOrder() == 6) out.push_back(s);
        return out;
    };
    std::vector<uint8_t> before;
    for (int i = 0; i < 120 && scene->bubbles->count() > 0; ++i) {
        before = r->readFrame();
        frames(1);
    }
    ASSERT_EQ(scene->bubbles->count(), 0u);
    const std::vector<Sprite*> foam = foamSprites();
    ASSERT_EQ(foam.size(), 1u) << "one picture in place of 250 bubbles";
    const std::vector<uint8_t> after = r->readFrame();
    const Size win = Director::instance()->getWinSize();
    const int fw = int(win.width), fh = int(win.height);
    ASSERT_EQ(after.size(), size_t(fw) * fh * 4);
    ASSERT_EQ(before.size(), after.size());
    const Rect box = foam[0]->boundingBox();
    const Vec2 lo = scene->background->convertToWorldSpace(Vec2(box.minX(), box.minY()));
    const Vec2 hi = scene->background->convertToWorldSpace(Vec2(box.maxX(), box.minY() + box.size.height / 3));
    int worst = 0, compared = 0;
    for (int y = int(lo.y) + 1; y < int(hi.y) - 1; ++y)
        for (int x = int(lo.x) + 1; x < int(hi.x) - 1; ++x) {
            const size_t at = (size_t(fh - 1 - y) * fw + x) * 4;
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(before[at + k]) - int(after[at + k])));
            ++compared;
        }
    EXPECT_GT(compared, 1000);
    EXPECT_LE(worst, 6) << "the fade's first step and the picture's rounding";
    seconds(1.0f);
    EXPECT_NEAR(foam[0]->getOpacity(), 127, 3);
    seconds(1.05f);
    EXPECT_TRUE(foamSprites().empty());
}

TEST_F(HairWashing, StrokesOffHerHairAndOutsideTheHairAreaAddNothingHerSideHairFoamsToo) {
    toShampooLayer();
    const Rect area = scene->hairArea->boundingBox();
    const float W = scene->background->getContentSize().width, H = scene->background->getContentSize().height;
    // Her cheek, the tiles beside her, the wall above her head.
    for (Vec2 p : {Vec2(0.42f * W, 0.3f * H), Vec2(0.04f * W, 0.5f * H), Vec2(0.5f * W, 0.95f * H)}) {
        ASSERT_FALSE(area.containsPoint(p));
        EXPECT_FALSE(scene->onHair(p)) << p.x << "," << p.y;
        strokes(3, world(p));
    }
    EXPECT_EQ(scene->bubbles->count(), 5u);
    strokes(1, world({area.midX(), area.midY()}));
    EXPECT_EQ(scene->bubbles->count(), 6u);
    // The locks by her cheek, below the area: foam, and it counts.
    const Vec2 side(0.27f * W, 0.27f * H);
    ASSERT_FALSE(area.containsPoint(side));
    ASSERT_TRUE(scene->onHair(side));
    strokes(2, world(side));
    EXPECT_EQ(scene->bubbles->count(), 8u);
}

TEST_F(HairWashing, StarsAfterTheSecondRinseTheNextButtonOnlyAfterTheThird) {
    toShampooLayer();
    EXPECT_FALSE(scene->nextButton->isVisible());
    strokes(246, inHair());
    seconds(0.5f + kShowerPass);
    EXPECT_EQ(scene->washingMode, HairWashingScene::kConditioner);
    EXPECT_EQ(starBursts(), 1);
    EXPECT_FALSE(scene->nextButton->isVisible());
    EXPECT_FALSE(scene->hairArea);  // the shampoo area went with the rinse

    seconds(1.0f);
    Vec2 b = centreOf(scene->conditionerBottle);
    tap(b.x, b.y);
    // The conditioner pour leaves touches on.
    EXPECT_TRUE(scene->isTouchEnabled());
    seconds(4.0f);  // layer at 3 s, its bubbles fade in over 1 s
    EXPECT_EQ(scene->bubbles->count(), 5u);
    for (const auto& o : *scene->bubbles) EXPECT_EQ(static_cast<Node*>(o.get())->getOpacity(), 50);
    strokes(246, inHair());
    EXPECT_TRUE(scene->conditionerFoamPending);
    seconds(0.5f + kShowerPass);
    EXPECT_TRUE(scene->conditionerDone);
    EXPECT_EQ(scene->washingMode, HairWashingScene::kFinished);
    EXPECT_TRUE(scene->nextButton->isVisible());
    EXPECT_EQ(starBursts(), 1);  // the first burst (0.3 s) is long gone
}

TEST_F(HairWashing, TheArrowHidesAtTheFirstTouchAndReturnsWhereItStopped) {
    toShampooLayer();
    ASSERT_NE(scene->hintArrow, nullptr);
    EXPECT_TRUE(scene->hintArrow->isVisible());
    seconds(0.25f);  // halfway up
    Platform::touchDown(inHair());
    Platform::touchUp(inHair());
    EXPECT_FALSE(scene->hintArrow->isVisible());
    const float stoppedAt = scene->hintArrow->getPositionY();
    EXPECT_GT(stoppedAt, 0.5f * H());
    EXPECT_EQ(scene->hintArrow->numberOfRunningActions(), 0u);

    strokes(246, inHair());
    seconds(0.5f + kShowerPass + 1.0f);
    Vec2 b = centreOf(scene->conditionerBottle);
    tap(b.x, b.y);
    // The conditioner layer comes 3 s after the tap and shows the arrow.
    for (int i = 0; i < 300 && !scene->hintArrow->isVisible(); ++i) frames(1);
    EXPECT_TRUE(scene->hintArrow->isVisible());
    EXPECT_FLOAT_EQ(scene->hintArrow->getPositionY(), stoppedAt);
    seconds(0.5f);
    EXPECT_NEAR(scene->hintArrow->getPositionY(), stoppedAt + 20, 0.01f);
}

TEST_F(HairWashing, FacesFollowTheSteps) {
    auto lipsAre = [&](const char* file) {
        return scene->lips->getTexture() && scene->lips->getTexture() == TextureCache::instance()->addImage(file);
    };
    seconds(1.0f);
    EXPECT_TRUE(lipsAre("HairWashingScene/Lips/surprised.png"));
    seconds(kShowerPass);
    EXPECT_TRUE(lipsAre("HairWashingScene/Lips/smile.png"));
    Vec2 b = centreOf(scene->shampooBottle);
    tap(b.x, b.y);
    seconds(3.1f);
    EXPECT_TRUE(lipsAre("HairWashingScene/Lips/tilt.png"));
}

TEST_F(HairWashing, BackKeyLeadsToCharacterSelectionThoughTheButtonIsHidden) {
    seconds(kShowerPass + 0.1f);
    ASSERT_FALSE(scene->backButton->isVisible());
    Platform::backKey();
    seconds(0.6f);
    Node* layer = Director::instance()->getRunningScene()->getChildren().front();
    EXPECT_NE(dynamic_cast<CharacterSelectionScene*>(layer), nullptr);
}

TEST_F(HairWashing, NextLeadsToDrying) {
    toConditionerLayer();
    strokes(246, inHair());
    seconds(0.5f + kShowerPass);
    ASSERT_TRUE(scene->nextButton->isVisible());
    // The button bobs; tap where it is now.
    Vec2 n = centreOf(scene->nextButton);
    tap(n.x, n.y);
    seconds(0.6f);
    Node* layer = Director::instance()->getRunningScene()->getChildren().front();
    EXPECT_NE(dynamic_cast<HairDryingScene*>(layer), nullptr);
}

// On a wide screen the margins beside the design box are in sight: the
// shower waits between its passes beyond the window's edge, not just beyond
// the design screen's, and sprays from inside the window.
class WideHairWashing : public HairWashing {
protected:
    WideHairWashing() { width = 2340, height = 1080; }
};

TEST_F(WideHairWashing, TheShowerWaitsOutsideTheWindowBetweenPasses) {
    ASSERT_GT(Director::instance()->getDesignBox().minX(), 300);  // wide margins
    auto drawn = [](const Node* n) { return n->getParent()->nodeToWorldTransform().applyToRect(n->boundingBox()); };
    seconds(2.0f);  // spraying
    EXPECT_GE(drawn(scene->shower).minX(), 0);
    seconds(kShowerPass - 2.0f + 0.1f);  // gone again
    EXPECT_LE(drawn(scene->shower).maxX(), 0);
    EXPECT_EQ(scene->washingMode, HairWashingScene::kShampoo);
}

}  // namespace
