// The audio engine's state: music pauses and resumes where it was, effects
// end by their length or loop until stopped, and the same holds with a
// (dummy) device open.
#include <cmath>
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "eng/Audio.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"

using eng::Audio;

namespace {

// A silent 8 kHz, 8-bit mono WAV of the given length.
void writeWav(const std::string& path, double seconds) {
    // One byte a sample, so this is the sample count and also the data size in bytes: 0.1 s gives
    // 800.
    uint32_t n = static_cast<uint32_t>(seconds * 8000);
    // Written byte by byte, lowest first, because WAV fields are little-endian whatever the
    // machine's own order.
    auto u32 = [](std::ofstream& o, uint32_t v) {
        for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](std::ofstream& o, uint16_t v) {
        o.put(static_cast<char>(v & 0xFF));
        o.put(static_cast<char>(v >> 8));
    };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk with its
    // header, 8 for the data header, and the samples.
    u32(o, 36 + n);
    o.write("WAVE", 4);
    o.write("fmt ", 4);
    // The length of the format fields that follow: PCM, one channel, 8000 samples and so 8000
    // bytes a second, 1 byte a sample frame, 8 bits a sample. They must agree with each other and
    // with the data written below.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, 8000);
    u32(o, 8000);
    u16(o, 1);
    u16(o, 8);
    o.write("data", 4);
    u32(o, n);
    // 8-bit WAV samples are unsigned, so silence is the middle value, 128, and not 0.
    for (uint32_t i = 0; i < n; ++i) o.put(static_cast<char>(128));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths below are joined to this without a separator, so it has to end in one.
        root = salon_test::makeTempDir("salon-audio");
        std::filesystem::create_directories(root + "Sounds");
        // The tests count on these lengths: 2 s for the music, 0.1 s for the click and 0.5 s for
        // the dryer.
        writeWav(root + "Sounds/background_loop.wav", 2.0);
        writeWav(root + "Sounds/btn_click.wav", 0.1);
        writeWav(root + "Sounds/hair_dryer.wav", 0.5);
        eng::Files::instance()->setAssetRoot(root);
        sink = eng::addLogSink([this](const std::string& l) { logs.push_back(l); });
    }
    void TearDown() override {
        // The engine is one shared instance, so anything left playing would carry over into the
        // next test. Closing the device is not enough, since the music's state goes on without
        // one.
        Audio::instance()->stopAllEffects();
        Audio::instance()->stopBackgroundMusic();
        Audio::instance()->closeDevice();
        // The sink holds a pointer to this fixture and must go before the fixture does.
        eng::removeLogSink(sink);
        salon_test::removeTree(root);
    }
    // Frames through the director, whose frame hook advances the audio.
    static void seconds(double s) {
        // Rounded, not cut off: a product such as 2.1 * 60 may fall just under the whole number
        // and would lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            eng::Director::instance()->mainLoopStep(1.0f / 60);
    }
    std::string root;
    std::vector<std::string> logs;
    int sink = 0;
};

TEST_F(AudioTest, MusicPauseAndResumeKeepTheTrackAndPosition) {
    auto* a = Audio::instance();
    // With no device open, the positions below can come only from the frame time the engine is
    // fed.
    ASSERT_FALSE(a->hasDevice());
    EXPECT_EQ(a->currentMusic(), "");
    a->playBackgroundMusic("Sounds/background_loop.wav", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    seconds(0.5);
    EXPECT_NEAR(a->musicPosition(), 0.5, 1e-3);
    a->pauseBackgroundMusic();
    seconds(1.0);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_TRUE(a->isBackgroundMusicPaused());
    EXPECT_EQ(a->currentMusic(), "Sounds/background_loop.wav");
    // The second spent paused adds nothing: the position is still that of the pause, and the track
    // keeps its name.
    EXPECT_NEAR(a->musicPosition(), 0.5, 1e-3);
    a->pauseBackgroundMusic();  // twice changes nothing
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    seconds(0.25);
    EXPECT_NEAR(a->musicPosition(), 0.75, 1e-3);
    // Looping wraps at the end of the 2 s track.
    seconds(1.5);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    // 0.75 + 1.5 = 2.25 s, which is 0.25 s into the second round.
    EXPECT_NEAR(a->musicPosition(), 0.25, 1e-3);
    // Played again: from the start. Once only: it ends.
    a->playBackgroundMusic("Sounds/background_loop.wav", false);
    EXPECT_NEAR(a->musicPosition(), 0, 1e-9);
    // Just past the 2 s track. Music that has ended by itself also loses its name, which is why
    // the resume below has nothing to act on.
    seconds(2.1);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_EQ(a->currentMusic(), "");
    a->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, TheMusicDucksUnderEffectsAndComesBackAfterThem) {
    auto* a = Audio::instance();
    a->playBackgroundMusic("Sounds/background_loop.wav", true);
    seconds(1);
    EXPECT_FLOAT_EQ(a->musicVolume(), 1.0f);
    a->playEffect("Sounds/btn_click.wav");  // 0.1 s long
    // Checked before any frame has run: the volume drops in the call itself.
    EXPECT_FLOAT_EQ(a->musicVolume(), Audio::kDuckedVolume) << "down from the effect's first frame";
    seconds(0.05);
    EXPECT_FLOAT_EQ(a->musicVolume(), Audio::kDuckedVolume);
    // 0.25 s since the click began, so it has been over for about 0.15 s and the volume is on its
    // way up.
    seconds(0.2);
    EXPECT_GT(a->musicVolume(), Audio::kDuckedVolume) << "rising once the effect is over";
    EXPECT_LT(a->musicVolume(), 1.0f) << "but not at a jump";
    seconds(0.5);
    // About 0.65 s after the click's end the rise is complete.
    EXPECT_FLOAT_EQ(a->musicVolume(), 1.0f);
    // A looping effect holds the music down until it is stopped.
    a->playEffect("Sounds/hair_dryer.wav", true);
    // Six times the dryer's length, so the music would be back up by now if looping were not taken
    // into account.
    seconds(3);
    EXPECT_FLOAT_EQ(a->musicVolume(), Audio::kDuckedVolume);
    a->stopAllEffects();
    seconds(0.6);
    EXPECT_FLOAT_EQ(a->musicVolume(), 1.0f);
}

TEST_F(AudioTest, EffectsEndByLengthLoopUntilStoppedAndStopAllStopsLoopingOnes) {
    auto* a = Audio::instance();
    unsigned dryer = a->playEffect("Sounds/hair_dryer.wav", true);
    unsigned click = a->playEffect("Sounds/btn_click.wav");
    // The same file again is a second effect with its own id, playing beside the first.
    unsigned click2 = a->playEffect("Sounds/btn_click.wav");
    EXPECT_NE(dryer, 0u);
    EXPECT_NE(click, click2);
    EXPECT_EQ(a->playingEffects().size(), 3u);
    // Longer than the 0.1 s clicks and shorter than the 0.5 s dryer, so both clicks are over and
    // the dryer has not looped yet.
    seconds(0.2);
    auto playing = a->playingEffects();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].id, dryer);
    EXPECT_TRUE(playing[0].loop);
    seconds(2);  // past the dryer's length: it loops
    EXPECT_EQ(a->playingEffects().size(), 1u);

    unsigned second = a->playEffect("Sounds/hair_dryer.wav", true);
    // Stops by id and not by file: the second dryer, started from the same sound, keeps playing.
    a->stopEffect(dryer);
    ASSERT_EQ(a->playingEffects().size(), 1u);
    EXPECT_EQ(a->playingEffects()[0].id, second);
    a->playEffect("Sounds/btn_click.wav");
    a->stopAllEffects();
    EXPECT_TRUE(a->playingEffects().empty());

    // The history lists effects in the order they were started, whether they have since ended,
    // been stopped or still play. The stops add nothing to it and take nothing away.
    std::vector<std::string> expected = {"Sounds/hair_dryer.wav", "Sounds/btn_click.wav", "Sounds/btn_click.wav",
                                         "Sounds/hair_dryer.wav", "Sounds/btn_click.wav"};
    EXPECT_EQ(a->effectHistory(), expected);
    a->clearHistory();
    EXPECT_TRUE(a->effectHistory().empty());
}

TEST_F(AudioTest, MissingFilesAreLoggedAndPlayNothing) {
    auto* a = Audio::instance();
    a->playBackgroundMusic("Sounds/background_loop.wav");
    EXPECT_EQ(a->playEffect("Sounds/nope.wav"), 0u);
    a->playBackgroundMusic("Sounds/missing_music.wav");
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    // Asking for a missing track still ends the one that was playing; the earlier music does not
    // carry on.
    EXPECT_EQ(a->currentMusic(), "");
    a->preloadEffect("Sounds/also_missing.wav");
    EXPECT_TRUE(a->playingEffects().empty());
    // A failed start gets the id 0 and leaves no entry in the history.
    EXPECT_TRUE(a->effectHistory().empty());
    size_t n = 0;
    for (auto& l : logs) n += l.find("Audio: cannot find") != std::string::npos;
    // One line for each miss: the effect, the music and the preload, which reports a missing file
    // although it plays nothing.
    EXPECT_EQ(n, 3u);
}

TEST_F(AudioTest, WithADeviceTheMixerFollowsTheSameState) {
    auto* a = Audio::instance();
    a->openDevice();  // SDL's dummy driver under test
    if (!a->hasDevice()) GTEST_SKIP() << "no audio driver available";
    a->playBackgroundMusic("Sounds/background_loop.wav", true);
    // Asks SDL_mixer directly, to show that the real playback agrees with the engine's own state.
    EXPECT_TRUE(Mix_PlayingMusic());
    a->pauseBackgroundMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_TRUE(a->isBackgroundMusicPaused());
    a->resumeBackgroundMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_EQ(a->currentMusic(), "Sounds/background_loop.wav");

    std::vector<unsigned> ids;
    ids.reserve(40);
    // Looping, so that none can run out between its start and the counts below.
    for (int i = 0; i < 40; ++i)
        ids.push_back(a->playEffect("Sounds/hair_dryer.wav", true));  // more than the channels at start
    for (unsigned id : ids) EXPECT_NE(id, 0u);
    EXPECT_EQ(a->playingEffects().size(), 40u);
    // -1 asks for the number of busy channels. 40 means that channels were added as needed and
    // that no effect took over another's.
    EXPECT_EQ(Mix_Playing(-1), 40);
    a->stopEffect(ids[3]);
    // One id stands for one channel: stopping it leaves the other 39 playing.
    EXPECT_EQ(Mix_Playing(-1), 39);
    a->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(a->playingEffects().empty());

    a->closeDevice();
    EXPECT_FALSE(a->hasDevice());
    EXPECT_TRUE(a->isBackgroundMusicPlaying());  // carries on silently
}

}  // namespace
