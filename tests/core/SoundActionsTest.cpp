// Named sounds and the repeating animation presets.
#include <gtest/gtest.h>
#include "GameTestSupport.h"
#include "core/ActionsManager.h"
#include "core/SoundManager.h"

using namespace eng;

// Plays the silent wav files the fixture writes: one second for each effect, thirty for the music
// loop.
class SoundTest : public salon_test::GameTest {};

TEST_F(SoundTest, EachEffectPlaysItsFile) {
    SoundManager* sm = SoundManager::sharedSoundManager();
    EXPECT_EQ(sm, SoundManager::sharedSoundManager());
    struct Case {
        void (SoundManager::*play)();
        const char* file;
        bool loop;
    };
    const Case cases[] = {
        {&SoundManager::playButtonClick, "Sounds/btn_click.wav", false},
        {&SoundManager::playSceneTransitionSound, "Sounds/shimmer2.wav", false},
        {&SoundManager::playSparkleSound, "Sounds/sparkle_short.wav", false},
        {&SoundManager::playCameraShutterSound, "Sounds/camera_shutter.wav", false},
        {&SoundManager::playDryerStart, "Sounds/hair_dryer.wav", true},
        {&SoundManager::playScissorSound, "Sounds/scissor.wav", false},
        {&SoundManager::playBrushSound, "Sounds/brush.wav", false},
        {&SoundManager::playShower_Effect, "Sounds/shower.wav", false},
    };
    Audio* audio = Audio::instance();
    for (const Case& c : cases) {
        // The history must start empty for each case: the comparison wants exactly one entry, so a
        // leftover, a second sound or a missing one fails it.
        audio->clearHistory();
        (sm->*c.play)();
        EXPECT_EQ(audio->effectHistory(), std::vector<std::string>{c.file});
    }
    // Nothing above stops an effect or lets time pass, so the dryer is still in the playing list.
    // The flag starts false, so a missing entry fails too.
    bool dryerLoops = false;
    for (auto& e : audio->playingEffects())
        if (e.path == "Sounds/hair_dryer.wav") dryerLoops = e.loop;
    EXPECT_TRUE(dryerLoops);
}

TEST_F(SoundTest, DryerStopSilencesEveryEffect) {
    SoundManager* sm = SoundManager::sharedSoundManager();
    sm->playDryerStart();
    sm->playShower_Effect();
    sm->playButtonClick();
    ASSERT_FALSE(Audio::instance()->playingEffects().empty());
    // The stop is not limited to the dryer: the shower and the click started above have to end
    // with it.
    sm->playDryerStop();
    EXPECT_TRUE(Audio::instance()->playingEffects().empty());
}

TEST_F(SoundTest, BackgroundMusicLoopsPausesAndResumes) {
    SoundManager* sm = SoundManager::sharedSoundManager();
    Audio* audio = Audio::instance();
    sm->playBackgroundMusic();
    EXPECT_EQ(audio->currentMusic(), "Sounds/background_loop.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    seconds(0.5f);
    sm->pauseBackgroundMusic();
    // Read after the pause and compared exactly after the resume: a position that crept on while
    // paused, or restarted from zero, would differ.
    const double at = audio->musicPosition();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    seconds(0.5f);
    sm->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_DOUBLE_EQ(audio->musicPosition(), at);
}

class ActionsTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        // The engine and the assets come first. The node then joins the scene that is run, because
        // actions advance on a node in the running scene.
        salon_test::GameTest::SetUp();
        Scene* scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::instance()->runWithScene(scene);
    }
    // Positions after each step of `step` seconds.
    std::vector<Vec2> track(Action* a, float step, int samples) {
        node->runAction(a);
        std::vector<Vec2> out;
        for (int i = 0; i < samples; ++i) {
            seconds(step);
            out.push_back(node->getPosition());
        }
        return out;
    }
    static void expectNear(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "sample " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "sample " << i;
        }
    }
    Node* node = nullptr;
};

TEST_F(ActionsTest, MovesGoToTheSecondCoordinateFirst) {
    node->setPosition(0, 0);
    // The node starts at (0, 0), outside the range, so the first leg shows where the preset heads:
    // after half a second it is at x 50 and y 120, and only then goes to 100.
    expectNear(track(ActionsManager::getRepeatingUpDownAction(100, 120, 50), 0.5f, 5),
               {{50, 120}, {50, 100}, {50, 120}, {50, 100}, {50, 120}});
    node->stopAllActions();
    expectNear(track(ActionsManager::getRepeatingToFroAction(10, 30, 7), 0.5f, 4),
               {{30, 7}, {10, 7}, {30, 7}, {10, 7}});
}

TEST_F(ActionsTest, RepeatedToFroEndsAfterTenTripsAtTheStart) {
    Action* a = ActionsManager::getRepeatedToFroAction(10, 30, 7);
    node->runAction(a);
    // A trip out and back takes one second, so 9.5 seconds is the far end of the tenth trip and 10
    // seconds is its return to the start.
    seconds(9.5f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    seconds(0.5f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    // Gives the finished action a frame to be removed before the count is read.
    frames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RotateSwaysBothWaysAndReturnsEachCycle) {
    node->setRotation(5);
    node->runAction(ActionsManager::getRepeatingRotateAction(1, 10));
    // The sway is relative to the rotation of 5 set above: 5 + 10, back to 5, 5 - 10, back to 5.
    // The second cycle repeats the values, so drift left by the first would show.
    const float expected[] = {15, 5, -5, 5, 15, 5, -5, 5};
    for (float want : expected) {
        seconds(1.0f);
        EXPECT_NEAR(node->getRotation(), want, 1e-3);
    }
}

TEST_F(ActionsTest, ScalePulsesBetweenTheTwoScales) {
    node->runAction(ActionsManager::getRepeatingScaleAction(0.25f, 1.0f, 1.2f));
    const float expected[] = {1.2f, 1.0f, 1.2f, 1.0f};
    for (float want : expected) {
        seconds(0.25f);
        EXPECT_NEAR(node->getScale(), want, 1e-4);
    }
}

TEST_F(ActionsTest, JumpLandsOnTheTargetAndKeepsHopping) {
    node->setPosition(0, 0);
    node->runAction(ActionsManager::getRepeatingJumpAction(0.5f, 40, 60, 30));
    seconds(0.5f);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
    seconds(0.25f);  // mid-hop of the next cycle, in place
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    // The hop height is 30, so halfway through the node is near 60 + 30 = 90; asking for more than
    // 80 leaves room for frame timing.
    EXPECT_GT(node->getPositionY(), 60 + 20);
    seconds(0.25f);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
}
