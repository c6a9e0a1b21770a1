// The sound device under the audio engine, implemented by the backend
// (SDL_mixer, engine/backend/SdlAudio.cpp). Audio keeps the state and the
// clock of music and effects; the device only plays. Sounds are named by
// their resolved file and stay loaded until the device closes.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class AudioDevice {
public:
    // Halts and frees every sound and closes the device.
    virtual ~AudioDevice() = default;
    // Why the last call failed, for the log.
    virtual std::string lastError() const = 0;

    virtual bool hasMusic(const std::string& file) const = 0;
    virtual bool loadMusic(const std::string& file) = 0;
    // The track must be loaded.
    virtual bool playMusic(const std::string& file, bool loop) = 0;
    virtual void setMusicPosition(double seconds) = 0;
    // Seconds into the track; < 0 when unknown or not loaded.
    virtual double musicPosition(const std::string& file) const = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void haltMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    // 0 (silent) to 1 (as recorded).
    virtual void setMusicVolume(float volume) = 0;

    virtual bool hasEffect(const std::string& file) const = 0;
    virtual bool loadEffect(const std::string& file) = 0;
    // The effect must be loaded. Returns the channel it plays on, or -1;
    // channels are added when all are busy, so any number may play at once.
    virtual int playEffect(const std::string& file, bool loop) = 0;
    virtual bool isChannelPlaying(int channel) const = 0;
    // channel -1 halts every channel.
    virtual void haltChannel(int channel) = 0;
    // Told, on the device's own mixing thread, of every effect started from
    // now on at the moment its first samples are mixed into the output (the
    // file it plays); none until one is set. Testers time the answers with it.
    virtual void setMixObserver(std::function<void(const std::string& file)> observer) = 0;
};

// Opens the system's sound device: nullptr (and a log line saying the game
// runs silent) when there is none.
std::unique_ptr<AudioDevice> openAudioDevice();

}  // namespace eng
