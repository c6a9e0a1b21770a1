// The combing scene driven by real touches: the comb button once, the two
// halves with the bar at exactly 0.5 and 1.0, the finishing stroke, strokes
// off the hair, and "Combing Clicks" once.
#include <gtest/gtest.h>
#include "ToolsTestSupport.h"
#include "salon/HairCombScene.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairDryingScene.h"

using namespace eng;

namespace {

class Combing : public tools_test::ToolsTest<HairCombScene> {
protected:
    Vec2 overHair() const { return at(0.5f, 0.4f); }
    void pressCombButton() {
        tap(centreOf(scene->combButton).x, centreOf(scene->combButton).y);
        seconds(0.6f);  // the comb comes to her hair
    }
    void comb(int moves, Vec2 to) {
        down(centreOf(scene->comb));
        move(to, moves);
        up(to);
    }
    int smooth() const { return scene->smoothHair->getOpacity(); }
    int tousled() const { return scene->tousledHair->getOpacity(); }
    float bar() const { return scene->barFill->getScaleY(); }
};

TEST_F(Combing, TouchesWaitForTheCombButtonWhichWorksOnce) {
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_EQ(scene->comb, nullptr);
    EXPECT_GT(scene->combButton->numberOfRunningActions(), 0u);  // pulsing
    tap(overHair().x, overHair().y);
    EXPECT_EQ(eventCount("Combing Clicks"), 0u);

    pressCombButton();
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_EQ(scene->combButton->numberOfRunningActions(), 0u);
    EXPECT_EQ(scene->combButton->getScale(), 1.0f);
    EXPECT_TRUE(scene->combButton->isVisible());
    ASSERT_NE(scene->comb, nullptr);
    EXPECT_EQ(scene->comb->getParent(), scene->princess);
    const Size p = scene->princess->getContentSize();
    // On her hair above the brows, not over her eyes.
    EXPECT_EQ(scene->comb->getPosition(), Vec2(0.5f * p.width, 0.96f * p.height));

    Sprite* first = scene->comb;
    pressCombButton();
    EXPECT_EQ(scene->comb, first);
    EXPECT_EQ(eventCount("Comb Clicks"), 1u);
    EXPECT_EQ(eventCount("Combing Clicks"), 1u);  // the second press was a first touch of the layer
    size_t combs = 0;
    for (Node* c : scene->princess->getChildren()) combs += tools_test::shows(c, "CuttingScene/comb.png");
    EXPECT_EQ(combs, 1u);
}

TEST_F(Combing, TheBarIsHalfFullExactlyWhenTheSmoothHairIsWholeAndFullWhenTheTousledIsGone) {
    pressCombButton();
    comb(127, overHair());
    EXPECT_EQ(smooth(), 254);
    EXPECT_FLOAT_EQ(bar(), 254.0f / 255.0f * 0.5f);
    comb(1, overHair());
    EXPECT_EQ(smooth(), 255);
    EXPECT_EQ(bar(), 0.5f);
    EXPECT_EQ(tousled(), 255);

    comb(127, overHair());
    EXPECT_EQ(tousled(), 1);
    comb(1, overHair());
    EXPECT_EQ(tousled(), 0);
    EXPECT_EQ(bar(), 1.0f);
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_FALSE(scene->nextButton->isVisible());

    // One more stroke over the hair finishes.
    comb(1, overHair());
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_TRUE(scene->nextButton->isVisible());
    seconds(0.8f);
    const Size p = scene->princess->getContentSize();
    EXPECT_EQ(scene->comb->getPosition(), Vec2(3.0f * p.width, 1.2f * p.height));
    EXPECT_FALSE(scene->barBase);

    tap(centreOf(scene->nextButton).x, centreOf(scene->nextButton).y);
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<HairCuttingScene*>(runningLayer()), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{event("Comb Clicks"), event("Combing Clicks"),
                                                  event("Combing Next Button Clicks")}));
}

TEST_F(Combing, StrokesOffTheTousledHairOrNotBegunOnTheCombDoNothing) {
    pressCombButton();
    // Above her hair: the comb follows (within the band) without combing.
    comb(20, at(0.5f, 0.7f));
    EXPECT_EQ(smooth(), 0);
    EXPECT_EQ(bar(), 0.0f);
    const Vec2 inPrincess = scene->princess->convertToNodeSpace(at(0.5f, 0.7f));
    EXPECT_EQ(scene->comb->getPosition(), inPrincess);
    EXPECT_FALSE(scene->tousledHair->boundingBox().containsPoint(scene->comb->getPosition()));
    comb(3, at(0.5f, 0.95f));
    EXPECT_FLOAT_EQ(scene->comb->getPositionY(), 0.8f * H());

    // A drag that does not begin on the comb.
    const Vec2 parked = scene->comb->getPosition();
    down(at(0.9f, 0.3f));
    move(overHair(), 10);
    up(overHair());
    EXPECT_EQ(scene->comb->getPosition(), parked);
    EXPECT_EQ(smooth(), 0);
}

TEST_F(Combing, BackLeadsToDrying) {
    Platform::backKey();
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<HairDryingScene*>(runningLayer()), nullptr);
    EXPECT_EQ(eventCount("Combing Back Button Clicks"), 1u);
}

}  // namespace
