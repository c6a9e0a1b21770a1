// The audio engine: one background-music channel (looping, pause/resume
// where it paused) and any number of effects. The backend's sound device in a
// window; headless it plays nothing but keeps the same state so tests can see it.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Audio {
public:
    static Audio* instance();
    // Headless (no device) unless the platform opened one.
    void openDevice();
    void closeDevice();
    bool hasDevice() const;

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;  // playing and not paused
    bool isBackgroundMusicPaused() const;
    const std::string& currentMusic() const;  // "" if none
    double musicPosition() const;             // seconds into the track
    // The music ducks under the effects: while any effect plays it falls
    // quickly to kDuckedVolume, and rises slowly back once they are over.
    static constexpr float kDuckedVolume = 0.4f;
    float musicVolume() const;  // 0..1, as the device is set now

    void preloadEffect(const std::string& path);
    // Returns an effect id (0 if the file cannot be played; logged).
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();

    struct EffectState {
        unsigned id;
        std::string path;
        bool loop;
    };
    std::vector<EffectState> playingEffects() const;  // still playing
    std::vector<std::string> effectHistory() const;   // every path played, in order
    void clearHistory();

    // Told of every effect as it starts (testers' timing of answers; one
    // observer, none by default), and with "" when the sound device opens.
    void setEffectObserver(std::function<void(const std::string& path)> observer);
    // Told, on the sound device's mixing thread, when each effect's first
    // samples go into the output (the resolved file); nothing headless.
    void setMixObserver(std::function<void(const std::string& file)> observer);

    // Advances the headless clock of music and effects; a director frame hook.
    void advance(float dt);
};

}  // namespace eng
