// The cutting scene driven by real taps: lengths 1 to 3 and never back,
// the hit order where areas overlap, the scissors jumping and snipping on
// every tap, "Scissors Clicks" once, and the next button standing still.
#include <gtest/gtest.h>
#include "ToolsTestSupport.h"
#include "salon/HairCombScene.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairStyleScene.h"

using namespace eng;
using tools_test::shows;

namespace {

class Cutting : public tools_test::ToolsTest<HairCuttingScene> {
protected:
    Vec2 middleOf(ColorLayer* area) const {
        const Rect r = area->boundingBox();
        return world(Vec2(r.midX(), r.midY()));
    }
    void tapAt(Vec2 p) {
        tap(p.x, p.y);
        frames(1);
    }
    static size_t particlesIn(Node* n) {
        size_t k = 0;
        for (Node* c : n->getChildren()) k += dynamic_cast<ParticleSystem*>(c) != nullptr;
        return k;
    }
};

TEST_F(Cutting, EachTapShortensItsPieceOneStepAndTheShortestOnlySnips) {
    struct Region {
        const char* name;
        std::string* length;
        Sprite** hair;
        ColorLayer* area;
        int z;
    };
    seconds(1.6f);  // the scissors have flown in
    for (Region r : {Region{"left", &scene->leftLength, &scene->leftHair, scene->leftArea, 6},
                     Region{"up", &scene->topLength, &scene->topHair, scene->topArea, 5},
                     Region{"right", &scene->rightLength, &scene->rightHair, scene->rightArea, 6}}) {
        SCOPED_TRACE(r.name);
        const std::string folder = std::string("CuttingScene/Cutting/") + r.name + "/";
        EXPECT_TRUE(shows(*r.hair, folder + "1.png"));
        const Size areaSize = r.area->getContentSize();
        for (const char* expected : {"2", "3"}) {
            Ref<Sprite> longer(*r.hair);
            const Vec2 place = longer->getPosition();
            tapAt(middleOf(r.area));
            EXPECT_EQ(*r.length, expected);
            // The shorter piece at once, where the longer one was; the
            // longer one fades out over 2 s.
            EXPECT_NE(*r.hair, longer.get());
            EXPECT_TRUE(shows(*r.hair, folder + expected + ".png"));
            EXPECT_EQ((*r.hair)->getOpacity(), 255);
            EXPECT_EQ((*r.hair)->getPosition(), place);
            EXPECT_EQ((*r.hair)->getZOrder(), r.z);
            EXPECT_EQ((*r.hair)->getParent(), scene->princess);
            EXPECT_EQ(longer->getParent(), scene->princess);
            ASSERT_EQ(particlesIn(r.area), 1u);
            for (Node* c : r.area->getChildren()) {
                if (dynamic_cast<ParticleSystem*>(c)) {
                    EXPECT_EQ(c->getPosition(), Vec2(0.5f * areaSize.width, 0.5f * areaSize.height));
                }
            }
            seconds(2.1f);
            EXPECT_EQ(longer->getParent(), nullptr);
            // The burst lasts 1 s; its last clippings settle a little later.
            for (int i = 0; i < 180 && particlesIn(r.area) > 0; ++i) frames(1);
            EXPECT_EQ(particlesIn(r.area), 0u);
        }

        // At the shortest: no clippings and no new picture, but a snip.
        Sprite* shortest = *r.hair;
        const Vec2 p = middleOf(r.area);
        tapAt(p);
        EXPECT_EQ(*r.length, "3");
        EXPECT_EQ(*r.hair, shortest);
        EXPECT_TRUE(shows(shortest, folder + "3.png"));
        EXPECT_EQ(particlesIn(r.area), 0u);
        EXPECT_EQ(scene->scissors->getPosition(), scene->background->convertToNodeSpace(p) + Vec2(50, 0));
        EXPECT_TRUE(shows(scene->scissors, "CuttingScene/scissors_animation/scissors_2.png"));
        // The tap areas keep their first size.
        EXPECT_EQ(r.area->getContentSize(), areaSize);
    }
}

TEST_F(Cutting, APointInTheTopAndASideAreaCutsOnlyTheTop) {
    // The real pieces' areas do not meet; this lays the top one over the left.
    const Rect left = scene->leftArea->boundingBox();
    scene->topArea->setPosition(left.minX(), left.midY());
    const Vec2 both = world(Vec2(left.minX() + 10, left.maxY() - 10));
    ASSERT_TRUE(scene->topArea->boundingBox().containsPoint(scene->background->convertToNodeSpace(both)));
    tapAt(both);
    EXPECT_EQ(scene->topLength, "2");
    EXPECT_EQ(scene->leftLength, "1");
    EXPECT_EQ(scene->rightLength, "1");
}

TEST_F(Cutting, ScissorsJumpToEveryTapEvenInFlightAndReportOnceAlsoAfterAMiss) {
    frames(10);  // still flying in
    const Vec2 miss = at(0.85f, 0.85f);
    tapAt(miss);
    EXPECT_EQ(scene->leftLength, "1");
    EXPECT_EQ(scene->topLength, "1");
    EXPECT_EQ(scene->rightLength, "1");
    const Vec2 snipped = scene->background->convertToNodeSpace(miss) + Vec2(50, 0);
    EXPECT_EQ(scene->scissors->getPosition(), snipped);
    seconds(1.6f);
    EXPECT_EQ(scene->scissors->getPosition(), snipped);  // the fly-in does not take them back
    EXPECT_TRUE(shows(scene->scissors, "CuttingScene/scissors_animation/scissors_1.png"));
    EXPECT_FALSE(scene->hintArrow->isVisible());

    // A snip: frames 2, 1, 2 at 0.1 s, twice, then the first frame again.
    tapAt(middleOf(scene->leftArea));
    EXPECT_TRUE(shows(scene->scissors, "CuttingScene/scissors_animation/scissors_2.png"));
    seconds(0.1f);
    EXPECT_TRUE(shows(scene->scissors, "CuttingScene/scissors_animation/scissors_1.png"));
    seconds(0.55f);
    EXPECT_TRUE(shows(scene->scissors, "CuttingScene/scissors_animation/scissors_1.png"));
    // Then, had they snipped over her face, they glide off it onto her hair.
    seconds(0.3f);
    EXPECT_EQ(scene->scissors->numberOfRunningActions(), 0u);
    const Rect face = scene->faceBox();
    const Rect rest = scene->scissors->boundingBox();
    EXPECT_FALSE(rest.maxX() > face.minX() && rest.minX() < face.maxX() && rest.maxY() > face.minY() &&
                 rest.minY() < face.maxY());

    tapAt(middleOf(scene->rightArea));
    EXPECT_EQ(eventCount("Scissors Clicks"), 1u);
}

TEST_F(Cutting, TheNextButtonStandsStillFromTheStartAndLeadsToStyling) {
    ASSERT_TRUE(scene->nextButton->isVisible());
    const Vec2 at0 = scene->nextButton->getPosition();
    EXPECT_EQ(at0, Vec2(0.75f * W(), 0.1f * H()));
    seconds(1.3f);
    EXPECT_EQ(scene->nextButton->getPosition(), at0);
    EXPECT_EQ(scene->nextButton->numberOfRunningActions(), 0u);
    tapAt(centreOf(scene->nextButton));
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<HairStyleScene*>(runningLayer()), nullptr);
    // The tap on the button is no cut and no first touch of the scene.
    EXPECT_EQ(eventCount("Scissors Next Button Clicked"), 1u);
    EXPECT_EQ(eventCount("Scissors Clicks"), 0u);
}

TEST_F(Cutting, BackLeadsToCombing) {
    tapAt(centreOf(scene->backButton));
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<HairCombScene*>(runningLayer()), nullptr);
    EXPECT_EQ(eventCount("Scissors Back Button Clicked"), 1u);
}

}  // namespace
