// One seed for every generator: a fixed seed replays the 48-bit generator's
// numbers and the particles alike, and launch takes a host's fixed seed in
// place of the clock's.
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include "TestSupport.h"
#include "UiTestUtil.h"
#include "eng/Engine.h"

using namespace eng;

namespace {

class RandomSeed : public salon_test::EngineTest {
protected:
    void TearDown() override {
        Random::unfixSeed();
        EngineTest::TearDown();
    }
    // A burst of stars drawn after half a second, as PNG bytes.
    std::string burst(long seed) {
        Random::seed(seed);
        Scene* s = Scene::create();
        if (Director::instance()->getRunningScene()) Director::instance()->replaceScene(s);
        else Director::instance()->runWithScene(s);
        frames(1);
        ParticleSystem* ps = ParticleSystem::create("Particles/ColoredStars.plist");
        EXPECT_TRUE(ps->isLoaded());
        ps->setPosition(width / 2.0f, height / 2.0f);
        s->addChild(ps);
        seconds(0.5f);
        const std::string file = writableDir + "burst.png";
        EXPECT_TRUE(Platform::screenshot(file));
        bool ok = false;
        std::string bytes = Files::instance()->getStringFromFile(file, &ok);
        EXPECT_TRUE(ok);
        return bytes;
    }
};

TEST_F(RandomSeed, TheSameSeedReplaysNumbersAndParticles) {
    auto draws = [](long seed) {
        Random::seed(seed);
        std::vector<long> v;
        v.reserve(5);
        for (int i = 0; i < 5; ++i) v.push_back(mrand48());
        return v;
    };
    EXPECT_EQ(draws(14), draws(14));
    EXPECT_NE(draws(14), draws(15));

    const std::string a = burst(14), b = burst(14), c = burst(15);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(RandomSeed, LaunchTakesTheFixedSeedOrTheClock) {
    EXPECT_FALSE(Random::isSeedFixed());
    const long before = static_cast<long>(std::time(nullptr));
    const long seed = Random::launchSeed();
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, before + 2);
    Random::fixSeed(4294967295L);
    EXPECT_TRUE(Random::isSeedFixed());
    EXPECT_EQ(Random::launchSeed(), 4294967295L);
    Random::unfixSeed();
    EXPECT_GE(Random::launchSeed(), before);
}

}  // namespace
