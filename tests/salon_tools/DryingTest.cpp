// The drying scene driven by real touches: the towel's strokes over the
// hair, the band, the dryer's direction rule with its strict comparisons,
// the hair animation, the way on once all four sides were used, sounds and
// faces.
#include <gtest/gtest.h>
#include <memory>
#include "ToolsTestSupport.h"
#include "salon/HairCombScene.h"
#include "salon/HairDryingScene.h"
#include "salon/HairWashingScene.h"
#include "salon/SalonPrincess.h"

using namespace eng;
using tools_test::shows;

namespace {

constexpr const char* kDryerSound = "Sounds/hair_dryer.wav";

class Drying : public tools_test::ToolsTest<HairDryingScene> {
protected:
    Vec2 overHair() const { return at(0.5f, 0.45f); }
    Vec2 centre() const { return world(scene->centre); }
    int dropOpacity(size_t i) const { return scene->waterDrops->at<Node>(i)->getOpacity(); }
    bool lipsShow(const char* file) const { return shows(scene->lips, file); }

    // Drops faded in, towel at its stand.
    void towelReady() { seconds(1.1f); }
    void rub(int moves) {
        down(centreOf(scene->towel));
        move(overHair(), moves);
        up(overHair());
    }
    // The towel's work done, the bar gone, the dryer flown in.
    void toDryer() {
        towelReady();
        rub(118);
        seconds(1.1f);
        ASSERT_EQ(scene->dryingMode, HairDryingScene::kDryer);
        ASSERT_TRUE(scene->isTouchEnabled());
    }
};

TEST_F(Drying, DropsLieInTheHairAreaAndAFixedSeedReplaysThem) {
    ASSERT_EQ(scene->waterDrops->count(), 10u);
    const Rect area = scene->hairArea->boundingBox();
    for (const auto& o : *scene->waterDrops) {
        auto* d = static_cast<Node*>(o.get());
        EXPECT_TRUE(area.containsPoint(d->getPosition()));
        EXPECT_GE(d->getRotation(), 0);
        EXPECT_LT(d->getRotation(), 360);
        EXPECT_LT(d->getOpacity(), 20);  // fading in
    }
    seconds(1.1f);
    EXPECT_EQ(dropOpacity(9), 255);

    auto places = [&] {
        Random::seed(41);
        Director::instance()->replaceScene(HairDryingScene::scene());
        frames(1);
        auto* s = dynamic_cast<HairDryingScene*>(runningLayer());
        std::vector<float> out;
        for (const auto& o : *s->waterDrops) {
            auto* d = static_cast<Node*>(o.get());
            out.insert(out.end(), {d->getPositionX(), d->getPositionY(), d->getRotation()});
        }
        return out;
    };
    EXPECT_EQ(places(), places());
}

TEST_F(Drying, TheHundredAndEighteenthStrokeOverTheHairEndsTheTowel) {
    towelReady();
    EXPECT_TRUE(lipsShow("HairWashingScene/Lips/tilt.png"));
    down(centreOf(scene->towel));
    move(overHair(), 117);
    EXPECT_EQ(scene->dryingMode, HairDryingScene::kTowel);
    EXPECT_TRUE(scene->isTouchEnabled());
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(dropOpacity(i), 255 - 234);
    EXPECT_FLOAT_EQ(scene->barFill->getScaleY(), 234.0f / 255.0f);

    move(overHair());
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(dropOpacity(i), 0);
    EXPECT_FLOAT_EQ(scene->barFill->getScaleY(), 1.0f);
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_TRUE(lipsShow("HairWashingScene/Lips/smile.png"));
    up(overHair());

    // Towel home and gone (the stand stays), bar out, then the dryer.
    seconds(0.45f);
    EXPECT_EQ(scene->dryer, nullptr);
    seconds(0.1f);
    ASSERT_NE(scene->dryer, nullptr);
    EXPECT_EQ(scene->dryingMode, HairDryingScene::kDryer);
    EXPECT_TRUE(scene->isTouchEnabled());
    seconds(0.3f);
    EXPECT_FALSE(scene->towel);
    EXPECT_EQ(scene->towelStand->getParent(), scene->background);
    EXPECT_FALSE(scene->barBase);
    EXPECT_EQ(events(), (std::vector<std::string>{event("Towel Clicks"), event("Hair Drying Clicks")}));
    EXPECT_EQ(scene->waterDrops->count(), 10u);
    EXPECT_EQ(dropOpacity(0), 0);
}

TEST_F(Drying, TheTowelCountsOnlyOverTheHairAndStaysInTheBand) {
    towelReady();
    const Vec2 home = scene->towelHome;
    // A drag that begins off the towel moves nothing.
    down(at(0.1f, 0.9f));
    move(overHair(), 5);
    up(overHair());
    EXPECT_EQ(scene->towel->getPosition(), home);
    EXPECT_EQ(dropOpacity(0), 255);

    struct Case {
        float y, expectedY;
    };
    down(centreOf(scene->towel));
    for (Case c : {Case{0.75f, 0.75f}, Case{0.95f, 0.8f}, Case{0.8f, 0.8f}, Case{0.05f, 0.2f}, Case{0.2f, 0.2f}}) {
        SCOPED_TRACE(c.y);
        move(at(0.5f, c.y), 3);
        EXPECT_FLOAT_EQ(scene->towel->getPositionY(), c.expectedY * H());
        EXPECT_FLOAT_EQ(scene->towel->getPositionX(), 0.5f * W());
        EXPECT_FALSE(scene->towel->boundingBox().intersectsRect(scene->hairArea->boundingBox()));
    }
    EXPECT_EQ(dropOpacity(0), 255);
    EXPECT_EQ(scene->barFill->getScaleY(), 0.0f);
    move(overHair());
    EXPECT_EQ(dropOpacity(0), 253);
}

TEST_F(Drying, AStrokeWhileTheDropsFadeInCannotBringADriedDropBack) {
    frames(3);  // the drops are barely there
    down(centreOf(scene->towel));
    move(overHair());
    up(overHair());
    EXPECT_EQ(scene->dryingMode, HairDryingScene::kTowel);
    seconds(1.5f);
    EXPECT_EQ(dropOpacity(0), 253);
}

// The dryer's first move to a side must not wait for its pictures: all
// sixteen of the princess's own are decoded in the scene's first frames
// once the scene before it has gone (not while both are held), stay while
// it runs, and go with it.
TEST_F(Drying, EveryDirectionsHairPicturesAreLoadedOnceTheSceneIsAlone) {
    TextureCache* cache = TextureCache::instance();
    for (int princess = 1; princess <= 3; ++princess) {
        SCOPED_TRACE(princess);
        GameManager::sharedGameManager()->selectedCharacter = princess;
        std::vector<std::string> all;
        for (const char* d : {"up", "down", "left", "right"})
            for (const std::string& f : HairDryingScene::hairFrames(d)) all.push_back(SalonPrincess::hairFile(f));
        ASSERT_EQ(all.size(), 16u);
        Director::instance()->replaceScene(HairCombScene::scene());
        frames(2);
        // While the fade still shows the scene before, only the still
        // picture she wears under the towel is decoded.
        Director::instance()->replaceScene(FadeTransition::create(0.5f, HairDryingScene::scene()));
        frames(10);
        for (const std::string& f : all)
            EXPECT_EQ(cache->textureForKey(f) != nullptr, f == all[4]) << f << " during the fade";
        frames(30 + 5);
        cache->removeUnusedTextures();
        for (const std::string& f : all) EXPECT_NE(cache->textureForKey(f), nullptr) << f;
        Director::instance()->replaceScene(HairCombScene::scene());
        frames(2);
        for (const std::string& f : all) EXPECT_EQ(cache->textureForKey(f), nullptr) << f;
    }
}

TEST_F(Drying, TheDryerDirectionFollowsTheQuadrantsWithStrictDiagonals) {
    toDryer();
    // Held at the very centre: her left side, the dryer flipped.
    down(centre());
    EXPECT_EQ(scene->dryerDirection, HairDryingScene::kRight);
    EXPECT_TRUE(scene->dryer->isFlipX());
    EXPECT_EQ(scene->frameNames.front(), "HairDryingScene/Dryer/right/1.png");

    struct Case {
        float dx, dy;
        int direction;
        const char* blows;
        float rotation;
        bool flipped;
    };
    const float d = 60;
    for (Case c : {
             Case{d, 0, HairDryingScene::kLeft, "left", 0, false},
             Case{d, d, HairDryingScene::kDown, "down", 270, false},  // x = y, above right: above
             Case{0, d, HairDryingScene::kDown, "down", 270, false},
             Case{-d, d, HairDryingScene::kRight, "right", 0, true},   // x = -y, above left: left
             Case{-d, -d, HairDryingScene::kRight, "right", 0, true},  // x = y, below left: left
             Case{0, -d, HairDryingScene::kUp, "up", 90, false},
             Case{d, -d, HairDryingScene::kUp, "up", 90, false},  // x = -y, below right: below
             Case{2 * d, -d, HairDryingScene::kLeft, "left", 0, false},
         }) {
        SCOPED_TRACE(c.blows);
        move(centre() + Vec2(c.dx, c.dy));
        EXPECT_EQ(scene->dryerDirection, c.direction);
        EXPECT_EQ(scene->frameNames.front(), std::string("HairDryingScene/Dryer/") + c.blows + "/1.png");
        EXPECT_EQ(scene->dryer->getRotation(), c.rotation);
        EXPECT_EQ(scene->dryer->isFlipX(), c.flipped);
        EXPECT_EQ(scene->dryer->getPosition(), scene->centre + Vec2(c.dx, c.dy));
    }
}

TEST_F(Drying, TheHairRestartsOnlyWhenTheDirectionChangesAndReleaseFreezesTheLastFrame) {
    toDryer();
    down(centre() + Vec2(60, 0));
    Ref<Sprite> first(scene->hair);
    ASSERT_EQ(first->getParent(), scene->princess);
    EXPECT_EQ(first->getColor(), SalonPrincess::hairTint());

    // Frames 2, 3, 4 at 0.06 s, then round again.
    std::vector<std::string> seen;
    for (int i = 0; i < 24; ++i) {
        frames(1);
        std::string p = tools_test::pictureOf(scene->hair);
        if (seen.empty() || seen.back() != p) seen.push_back(p);
    }
    ASSERT_GE(seen.size(), 6u);
    EXPECT_TRUE(tools_test::endsWith(seen[0], "Dryer/left/2.png"));
    EXPECT_TRUE(tools_test::endsWith(seen[1], "Dryer/left/3.png"));
    EXPECT_TRUE(tools_test::endsWith(seen[2], "Dryer/left/4.png"));
    EXPECT_TRUE(tools_test::endsWith(seen[3], "Dryer/left/2.png"));

    // Inside one quadrant the same animation goes on.
    move(centre() + Vec2(120, 20), 3);
    move(centre() + Vec2(80, -30), 3);
    EXPECT_EQ(scene->hair, first.get());
    EXPECT_EQ(scene->hair->numberOfRunningActions(), 1u);

    // Across the diagonal: one new animation, kept while in the new quadrant.
    move(centre() + Vec2(60, 90));
    Ref<Sprite> second(scene->hair);
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    move(centre() + Vec2(40, 120), 3);
    EXPECT_EQ(scene->hair, second.get());

    up(centre() + Vec2(40, 120));
    EXPECT_EQ(scene->dryerDirection, HairDryingScene::kNone);
    EXPECT_EQ(scene->hair->numberOfRunningActions(), 0u);
    EXPECT_TRUE(shows(scene->hair, "HairDryingScene/Dryer/down/4.png"));
    seconds(0.5f);
    EXPECT_TRUE(shows(scene->hair, "HairDryingScene/Dryer/down/4.png"));
}

TEST_F(Drying, NextShowsOnlyOnceAllFourSidesWereUsedOverSeveralTouches) {
    toDryer();
    down(centre() + Vec2(60, 0));   // right: blows left
    move(centre() + Vec2(0, 80));   // above: blows down
    move(centre() + Vec2(-80, 0));  // left: blows right
    up(centre() + Vec2(-80, 0));
    EXPECT_FALSE(scene->nextButton->isVisible());

    // A touch that begins off the dryer does nothing.
    Audio::instance()->clearHistory();
    const Vec2 parked = scene->dryer->getPosition();
    down(at(0.9f, 0.9f));
    move(centre() + Vec2(0, -80), 3);
    up(centre() + Vec2(0, -80));
    EXPECT_EQ(scene->dryerDirection, HairDryingScene::kNone);
    EXPECT_EQ(scene->dryer->getPosition(), parked);
    EXPECT_EQ(effectCount(kDryerSound), 0u);
    EXPECT_FALSE(scene->nextButton->isVisible());

    down(centreOf(scene->dryer));
    move(centre() + Vec2(0, -80));  // below: blows up
    EXPECT_TRUE(scene->nextButton->isVisible());
    up(centre() + Vec2(0, -80));

    seconds(0.2f);
    tap(centreOf(scene->nextButton).x, centreOf(scene->nextButton).y);
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<HairCombScene*>(runningLayer()), nullptr);
    EXPECT_EQ(eventCount("Hair Dry Next Button Clicks"), 1u);
}

TEST_F(Drying, TheDryerHumsAndTheFaceWincesOnlyWhileHeld) {
    toDryer();
    Audio::instance()->clearHistory();
    down(centre());
    EXPECT_EQ(effectCount(kDryerSound), 1u);
    EXPECT_TRUE(lipsShow("HairWashingScene/Lips/surprised.png"));
    EXPECT_TRUE(shows(scene->eyes, "HairWashingScene/character_1/close.png"));
    seconds(3);  // the hum loops
    ASSERT_EQ(Audio::instance()->playingEffects().size(), 1u);
    EXPECT_TRUE(Audio::instance()->playingEffects()[0].loop);
    up(centre());
    EXPECT_TRUE(Audio::instance()->playingEffects().empty());
    EXPECT_TRUE(lipsShow("HairWashingScene/Lips/smile.png"));
    EXPECT_TRUE(shows(scene->eyes, "HairWashingScene/character_1/open.png"));
}

TEST_F(Drying, GoingBackWithTheDryerHeldSilencesIt) {
    toDryer();
    down(centre());
    Platform::backKey();
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<HairWashingScene*>(runningLayer()), nullptr);
    for (auto& e : Audio::instance()->playingEffects()) EXPECT_NE(e.path, kDryerSound);
    EXPECT_EQ(eventCount("Hair Dry Back Button Clicks"), 1u);
}

}  // namespace
