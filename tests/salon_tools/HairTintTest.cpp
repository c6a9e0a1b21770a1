// The shared hair pictures of drying, combing and cutting are drawn in one
// neutral shade; every hair sprite takes the chosen princess's colour, also
// the ones made later (each dryer direction, each shorter piece).
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include "TestSupport.h"
#include "core/GameManager.h"
#include "salon/HairCombScene.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairDryingScene.h"
#include "salon/SalonPrincess.h"

using namespace eng;

namespace {

// Opens the drying, combing and cutting scenes in turn for princesses 1 to 3 and compares their
// hair sprites with the tint of the princess selected at that moment. The selection is set before
// a scene opens, and one running engine serves all nine openings.
class HairTint : public salon_test::EngineTest {
protected:
    template <class S>
    S* open() {
        // The first call starts the director; later ones replace the scene already running, so
        // pointers from an earlier open() must not be used afterwards.
        Director* d = Director::instance();
        if (d->getRunningScene()) d->replaceScene(S::scene());
        else d->runWithScene(S::scene());
        frames(1);
        return dynamic_cast<S*>(d->getRunningScene()->getChildren().front());
    }
};

TEST_F(HairTint, EveryHairSpriteTakesThePrincesssColour) {
    std::set<std::tuple<int, int, int>> tints;
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        GameManager::sharedGameManager()->selectedCharacter = n;
        const Color3B tint = SalonPrincess::hairTint();
        tints.insert({tint.r, tint.g, tint.b});

        HairDryingScene* dry = open<HairDryingScene>();
        EXPECT_EQ(dry->hair->getColor(), tint);
        // Starting a direction puts a new sprite in dry->hair, so the colour is read again through
        // the scene.
        dry->animateHair("up");
        EXPECT_EQ(dry->hair->getColor(), tint);

        HairCombScene* comb = open<HairCombScene>();
        EXPECT_EQ(comb->smoothHair->getColor(), tint);
        EXPECT_EQ(comb->tousledHair->getColor(), tint);

        HairCuttingScene* cut = open<HairCuttingScene>();
        for (Sprite* piece : {cut->leftHair, cut->topHair, cut->rightHair}) EXPECT_EQ(piece->getColor(), tint);
        const Rect left = cut->leftArea->boundingBox();
        const Vec2 p = cut->background->convertToWorldSpace(Vec2(left.midX(), left.midY()));
        Platform::tap(p);
        frames(1);
        // Length 2 proves the tap cut, so leftHair is now the shorter piece and not the one
        // checked above.
        ASSERT_EQ(cut->leftLength, "2");
        EXPECT_EQ(cut->leftHair->getColor(), tint);
    }
    // The set drops duplicates, so 3 means no two princesses share a tint.
    EXPECT_EQ(tints.size(), 3u);
}

}  // namespace
