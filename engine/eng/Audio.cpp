// The audio engine. One state machine serves both modes: with a device it
// also drives SDL_mixer, headless it only keeps time (advance(dt), a frame
// hook), so tests see what would be heard.
#include "eng/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <map>

#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {

namespace {

struct Effect {
    unsigned id;
    std::string path;
    bool loop;
    double elapsed = 0;
    double duration = -1;  // seconds; < 0 when unknown
    int channel = -1;      // with a device
};

struct AudioState {
    bool device = false;
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<std::string, Mix_Music*> musics;
    std::map<std::string, double> durations;  // probed once per file
    std::vector<unsigned> channelOwner;       // effect id per mixer channel

    std::string music;
    bool musicLoop = false, musicPlaying = false, musicPaused = false;
    double musicPos = 0, musicDuration = -1;

    std::vector<Effect> effects;
    std::vector<std::string> history;
    unsigned nextId = 1;
};

AudioState& au() {
    static AudioState* s = new AudioState();
    return *s;
}

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Length of a RIFF/WAVE file from its header: data bytes / bytes per second.
double wavDuration(const std::vector<unsigned char>& d) {
    if (d.size() < 12 || memcmp(d.data(), "RIFF", 4) != 0 || memcmp(d.data() + 8, "WAVE", 4) != 0) return -1;
    uint32_t byteRate = 0;
    size_t i = 12;
    while (i + 8 <= d.size()) {
        uint32_t len = le32(&d[i + 4]);
        if (memcmp(&d[i], "fmt ", 4) == 0 && len >= 16 && i + 8 + 16 <= d.size()) byteRate = le32(&d[i + 8 + 8]);
        if (memcmp(&d[i], "data", 4) == 0) {
            uint64_t n = std::min<uint64_t>(len, d.size() - (i + 8));
            return byteRate ? static_cast<double>(n) / byteRate : -1;
        }
        i += 8 + len + (len & 1);
    }
    return -1;
}

// The resolved file for a sound, or "" (logged) when there is none.
std::string resolve(const std::string& path, const char* what) {
    if (path.empty() || !Files::instance()->isFileExist(path)) {
        log("Audio: cannot find %s \"%s\"", what, path.c_str());
        return "";
    }
    return Files::instance()->fullPathForFilename(path);
}

double durationOf(const std::string& full) {
    AudioState& s = au();
    auto it = s.durations.find(full);
    if (it != s.durations.end()) return it->second;
    bool ok = false;
    double d = -1;
    std::vector<unsigned char> bytes = Files::instance()->getFileData(full, &ok);
    if (ok) d = wavDuration(bytes);
    s.durations[full] = d;
    return d;
}

Mix_Chunk* chunkFor(const std::string& full) {
    AudioState& s = au();
    auto it = s.chunks.find(full);
    if (it != s.chunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(full.c_str());
    if (!c) {
        log("Audio: cannot load effect \"%s\": %s", full.c_str(), Mix_GetError());
        return nullptr;
    }
    s.chunks[full] = c;
    return c;
}

Mix_Music* musicFor(const std::string& full) {
    AudioState& s = au();
    auto it = s.musics.find(full);
    if (it != s.musics.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(full.c_str());
    if (!m) {
        log("Audio: cannot load music \"%s\": %s", full.c_str(), Mix_GetError());
        return nullptr;
    }
    s.musics[full] = m;
    return m;
}

// Starts the current track on the device at the current position.
void startMusicOnDevice() {
    AudioState& s = au();
    Mix_Music* m = musicFor(Files::instance()->fullPathForFilename(s.music));
    if (!m || Mix_PlayMusic(m, s.musicLoop ? -1 : 1) != 0) return;
    if (s.musicPos > 0) Mix_SetMusicPosition(s.musicPos);
    if (s.musicPaused) Mix_PauseMusic();
}

int playOnChannel(Mix_Chunk* c, bool loop, unsigned id) {
    AudioState& s = au();
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {  // every channel busy: any number of effects may play at once
        int n = Mix_AllocateChannels(-1);
        Mix_AllocateChannels(n * 2);
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (ch < 0) return -1;
    if (static_cast<size_t>(ch) >= s.channelOwner.size()) s.channelOwner.resize(static_cast<size_t>(ch) + 1, 0);
    s.channelOwner[static_cast<size_t>(ch)] = id;
    return ch;
}

// Drops the effects that have ended.
void pruneEffects() {
    AudioState& s = au();
    std::vector<Effect> keep;
    for (Effect& e : s.effects) {
        bool alive;
        if (s.device && e.channel >= 0)
            alive = static_cast<size_t>(e.channel) < s.channelOwner.size() &&
                    s.channelOwner[static_cast<size_t>(e.channel)] == e.id && Mix_Playing(e.channel);
        else if (e.loop) alive = true;
        else if (e.duration >= 0) alive = e.elapsed < e.duration;
        else alive = e.elapsed <= 0;  // length unknown: lasts until the next frame
        if (alive) keep.push_back(e);
    }
    s.effects.swap(keep);
}

}  // namespace

Audio* Audio::instance() {
    static Audio* a = [] {
        auto* x = new Audio();
        Director::instance()->addFrameHook([x](float dt) { x->advance(dt); });
        return x;
    }();
    return a;
}

void Audio::openDevice() {
    AudioState& s = au();
    if (s.device) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); running silent", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: cannot open the audio device (%s); running silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    s.device = true;
    // Effects started while silent are not replayed; the music carries on.
    for (Effect& e : s.effects) e.channel = -1;
    if (!s.music.empty() && s.musicPlaying) startMusicOnDevice();
}

void Audio::closeDevice() {
    AudioState& s = au();
    if (!s.device) return;
    if (s.musicPlaying) {
        double p = Mix_GetMusicPosition(musicFor(Files::instance()->fullPathForFilename(s.music)));
        if (p >= 0) s.musicPos = p;
    }
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& c : s.chunks) Mix_FreeChunk(c.second);
    for (auto& m : s.musics) Mix_FreeMusic(m.second);
    s.chunks.clear();
    s.musics.clear();
    s.channelOwner.clear();
    for (Effect& e : s.effects) e.channel = -1;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.device = false;
}

bool Audio::hasDevice() const { return au().device; }

void Audio::preloadBackgroundMusic(const std::string& path) {
    std::string full = resolve(path, "music");
    if (full.empty()) return;
    durationOf(full);
    if (au().device) musicFor(full);
}

void Audio::playBackgroundMusic(const std::string& path, bool loop) {
    AudioState& s = au();
    stopBackgroundMusic();
    std::string full = resolve(path, "music");
    if (full.empty()) return;
    if (s.device) {
        Mix_Music* m = musicFor(full);
        if (!m || Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
            if (m) log("Audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
            return;
        }
    }
    s.music = path;
    s.musicLoop = loop;
    s.musicPlaying = true;
    s.musicPaused = false;
    s.musicPos = 0;
    s.musicDuration = durationOf(full);
}

void Audio::stopBackgroundMusic() {
    AudioState& s = au();
    if (s.device) Mix_HaltMusic();
    s.music.clear();
    s.musicPlaying = s.musicPaused = false;
    s.musicPos = 0;
    s.musicDuration = -1;
}

void Audio::pauseBackgroundMusic() {
    AudioState& s = au();
    if (!s.musicPlaying || s.musicPaused) return;
    if (s.device) Mix_PauseMusic();
    s.musicPaused = true;
}

void Audio::resumeBackgroundMusic() {
    AudioState& s = au();
    if (!s.musicPlaying || !s.musicPaused) return;
    if (s.device) Mix_ResumeMusic();
    s.musicPaused = false;
}

bool Audio::isBackgroundMusicPlaying() const { return au().musicPlaying && !au().musicPaused; }

bool Audio::isBackgroundMusicPaused() const { return au().musicPlaying && au().musicPaused; }

const std::string& Audio::currentMusic() const { return au().music; }

double Audio::musicPosition() const {
    AudioState& s = au();
    if (s.device && s.musicPlaying) {
        auto it = s.musics.find(Files::instance()->fullPathForFilename(s.music));
        if (it != s.musics.end()) {
            double p = Mix_GetMusicPosition(it->second);
            if (p >= 0) return p;
        }
    }
    return s.musicPos;
}

void Audio::preloadEffect(const std::string& path) {
    std::string full = resolve(path, "effect");
    if (full.empty()) return;
    durationOf(full);
    if (au().device) chunkFor(full);
}

unsigned Audio::playEffect(const std::string& path, bool loop) {
    AudioState& s = au();
    std::string full = resolve(path, "effect");
    if (full.empty()) return 0;
    Effect e{s.nextId, path, loop};
    e.duration = durationOf(full);
    if (s.device) {
        Mix_Chunk* c = chunkFor(full);
        if (!c) return 0;
        e.channel = playOnChannel(c, loop, e.id);
        if (e.channel < 0) {
            log("Audio: cannot play effect \"%s\": %s", path.c_str(), Mix_GetError());
            return 0;
        }
    }
    ++s.nextId;
    if (s.nextId == 0) s.nextId = 1;  // 0 means "not played"
    s.effects.push_back(e);
    s.history.push_back(path);
    return e.id;
}

void Audio::stopEffect(unsigned id) {
    AudioState& s = au();
    for (auto it = s.effects.begin(); it != s.effects.end(); ++it) {
        if (it->id != id) continue;
        if (s.device && it->channel >= 0 && static_cast<size_t>(it->channel) < s.channelOwner.size() &&
            s.channelOwner[static_cast<size_t>(it->channel)] == id)
            Mix_HaltChannel(it->channel);
        s.effects.erase(it);
        return;
    }
}

void Audio::stopAllEffects() {
    AudioState& s = au();
    if (s.device) Mix_HaltChannel(-1);
    s.effects.clear();
}

std::vector<Audio::EffectState> Audio::playingEffects() const {
    pruneEffects();
    std::vector<EffectState> out;
    for (const Effect& e : au().effects) out.push_back({e.id, e.path, e.loop});
    return out;
}

std::vector<std::string> Audio::effectHistory() const { return au().history; }

void Audio::clearHistory() { au().history.clear(); }

void Audio::advance(float dt) {
    AudioState& s = au();
    if (!(dt > 0)) return;
    if (s.musicPlaying && !s.musicPaused) {
        s.musicPos += dt;
        if (s.musicDuration > 0 && s.musicPos >= s.musicDuration) {
            if (s.musicLoop) {
                s.musicPos = std::fmod(s.musicPos, s.musicDuration);
            } else {
                s.music.clear();
                s.musicPlaying = false;
                s.musicPos = 0;
            }
        }
    }
    if (s.device && s.musicPlaying && !s.musicLoop && !Mix_PlayingMusic()) {
        s.music.clear();
        s.musicPlaying = s.musicPaused = false;
        s.musicPos = 0;
    }
    for (Effect& e : s.effects) e.elapsed += dt;
    pruneEffects();
}

}  // namespace eng
