// The audio engine's device on SDL_mixer: one music stream and a growing set
// of effect channels.
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <map>
#include "eng/AudioDevice.h"
#include "eng/Log.h"

namespace eng::backend {

namespace {

// Keeps music and effects in maps keyed by file name and owns them until destruction. Playing
// looks a file up and fails if it was not loaded first. openAudioDevice creates it once the mixer
// is open, and the destructor takes that set-up down again.
class SdlAudio : public AudioDevice {
public:
    // Halting comes first, so nothing is playing when its data is freed and the FirstMix records,
    // which point back here, are released while the object exists. Chunks and music are freed
    // before the mixer closes.
    ~SdlAudio() override {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& c : chunks_) Mix_FreeChunk(c.second);
        for (auto& m : musics_) Mix_FreeMusic(m.second);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string lastError() const override { return Mix_GetError(); }

    bool hasMusic(const std::string& file) const override { return musics_.count(file) != 0; }
    bool loadMusic(const std::string& file) override {
        if (hasMusic(file)) return true;
        Mix_Music* m = Mix_LoadMUS(file.c_str());
        // A failed load leaves no entry, so hasMusic stays false and a later call can try again.
        if (!m) return false;
        musics_[file] = m;
        return true;
    }
    bool playMusic(const std::string& file, bool loop) override {
        auto it = musics_.find(file);
        // SDL_mixer counts differently for the two kinds: 1 plays music once, while playEffect
        // passes 0 for a single play. -1 loops in both.
        return it != musics_.end() && Mix_PlayMusic(it->second, loop ? -1 : 1) == 0;
    }
    void setMusicPosition(double seconds) override { Mix_SetMusicPosition(seconds); }
    double musicPosition(const std::string& file) const override {
        auto it = musics_.find(file);
        return it == musics_.end() ? -1 : Mix_GetMusicPosition(it->second);
    }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void haltMusic() override { Mix_HaltMusic(); }
    // Paused music still counts as playing.
    bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0; }
    void setMusicVolume(float volume) override {
        // Maps 0..1 to 0..MIX_MAX_VOLUME, so 0.5 gives 64 of 128. The clamp matters below zero,
        // where Mix_VolumeMusic would only report the volume.
        Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }

    bool hasEffect(const std::string& file) const override { return chunks_.count(file) != 0; }
    bool loadEffect(const std::string& file) override {
        if (hasEffect(file)) return true;
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) return false;
        chunks_[file] = c;
        return true;
    }
    // Returns the channel, or -1 if the file is not loaded or cannot be played.
    int playEffect(const std::string& file, bool loop) override {
        auto it = chunks_.find(file);
        if (it == chunks_.end()) return -1;
        int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        if (ch < 0) {
            // Asking for -1 channels only returns the current count. Doubling it takes the initial
            // 16 to 32, then 64; the set does not shrink again.
            int n = Mix_AllocateChannels(-1);
            Mix_AllocateChannels(n * 2);
            ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        }
        if (ch >= 0 && mixObserver_) watchFirstMix(ch, file);
        return ch;
    }
    // Pass a channel from a successful playEffect: SDL_mixer takes -1 as all channels, here and in
    // haltChannel.
    bool isChannelPlaying(int channel) const override { return Mix_Playing(channel) != 0; }
    void haltChannel(int channel) override { Mix_HaltChannel(channel); }

    void setMixObserver(std::function<void(const std::string&)> observer) override {
        SDL_LockAudio();
        mixObserver_ = std::move(observer);
        SDL_UnlockAudio();
    }

private:
    // A channel effect that passes the samples through untouched and tells
    // the observer the first time the mixer runs it; SDL_mixer calls `done`
    // (freeing it) when the channel stops.
    struct FirstMix {
        SdlAudio* device;
        std::string file;
        bool told = false;
    };
    void watchFirstMix(int channel, const std::string& file) {
        auto* w = new FirstMix{this, file};
        // Runs on the mixing thread, so the observer must return quickly. Registration ends with
        // the channel's sound, so each play gets its own record.
        auto mixed = [](int, void*, int, void* udata) {
            auto* f = static_cast<FirstMix*>(udata);
            if (f->told) return;
            f->told = true;
            if (f->device->mixObserver_) f->device->mixObserver_(f->file);
        };
        auto done = [](int, void* udata) { delete static_cast<FirstMix*>(udata); };
        // When registration fails SDL_mixer never calls done, so the record is freed here.
        if (!Mix_RegisterEffect(channel, mixed, done, w)) delete w;
    }

    std::function<void(const std::string&)> mixObserver_;  // read on the mixing thread
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> musics_;
};

}  // namespace

}  // namespace eng::backend

namespace eng {

// Null means the game runs without sound. On success the returned device takes over closing the
// mixer and the audio subsystem.
std::unique_ptr<AudioDevice> openAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); running silent", SDL_GetError());
        return nullptr;
    }
    // The result is not checked: a missing decoder shows up later as a failed load of that format.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: cannot open the audio device (%s); running silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::make_unique<backend::SdlAudio>();
}

}  // namespace eng
