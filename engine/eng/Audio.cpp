// The audio engine. One state machine serves both modes: with a device it
// also drives the backend's sound device, headless it only keeps time
// (advance(dt), a frame hook), so tests see what would be heard.
#include "eng/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "eng/AudioDevice.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {

namespace {

// Keeps the state of one music track and many effects, and mirrors it onto a sound device when one
// is open. Play calls resolve the file, probe its length, start it on the device if there is one,
// and only then record it in the shared AudioState. A frame hook calls advance(), which moves the
// clocks, drops what has ended and fades the music volume. Opening or closing the device midway
// keeps the music's place, because position and flags live in the state and not in the device.
struct Effect {
    unsigned id;
    std::string path;
    bool loop;
    double elapsed = 0;
    double duration = -1;  // seconds; < 0 when unknown
    int channel = -1;      // with a device
};

// The one state behind the Audio methods and the helpers here. Music is stored by the path the
// caller gave and resolved again when the device needs it; durations are keyed by the resolved
// path.
struct AudioState {
    std::unique_ptr<AudioDevice> device;
    std::map<std::string, double> durations;  // probed once per file
    // Indexed by channel. An effect owns its channel only while its id stands here; a newer effect
    // on the same channel overwrites it.
    std::vector<unsigned> channelOwner;       // effect id per mixer channel

    std::string music;
    // musicPlaying stays true during a pause, so "audible" means playing and not paused.
    bool musicLoop = false, musicPlaying = false, musicPaused = false;
    // Position in seconds as counted by advance(). A duration of -1 means unknown, and then the
    // clock alone never ends or wraps the track.
    double musicPos = 0, musicDuration = -1;

    std::vector<Effect> effects;
    std::vector<std::string> history;
    unsigned nextId = 1;
    float musicVolume = 1;
    std::function<void(const std::string&)> observer;
    std::function<void(const std::string&)> mixObserver;
};

AudioState& au() {
    // Created on first use and never deleted, so it stays valid while other static objects are
    // destroyed at exit.
    static AudioState* s = new AudioState();
    return *s;
}

// Assembles the bytes lowest first, whatever the machine's own order: 0x44 0xAC 0 0 gives 44100.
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
        // The byte rate sits 8 bytes into the chunk's body, after the 8-byte chunk header. The
        // size test makes sure that the 16 bytes of the basic format are really there.
        if (memcmp(&d[i], "fmt ", 4) == 0 && len >= 16 && i + 8 + 16 <= d.size()) byteRate = le32(&d[i + 8 + 8]);
        if (memcmp(&d[i], "data", 4) == 0) {
            // A header may claim more data than the file holds, so the length is cut to the bytes
            // present. For example 176400 bytes at 88200 bytes per second are 2 s. Without an
            // earlier format chunk the rate is 0 and the length stays unknown.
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
    // Failures are stored too, as -1, so an unreadable file or one in another format is not read
    // again on each play.
    s.durations[full] = d;
    return d;
}

// Loaded on the device (once per file), or false and logged.
bool effectLoaded(const std::string& full) {
    // Needs an open device; callers test for one first.
    AudioDevice& d = *au().device;
    if (d.hasEffect(full)) return true;
    if (d.loadEffect(full)) return true;
    log("Audio: cannot load effect \"%s\": %s", full.c_str(), d.lastError().c_str());
    return false;
}

bool musicLoaded(const std::string& full) {
    AudioDevice& d = *au().device;
    if (d.hasMusic(full)) return true;
    if (d.loadMusic(full)) return true;
    log("Audio: cannot load music \"%s\": %s", full.c_str(), d.lastError().c_str());
    return false;
}

// Starts the current track on the device at the current position.
void startMusicOnDevice() {
    AudioState& s = au();
    std::string full = Files::instance()->fullPathForFilename(s.music);
    if (!musicLoaded(full) || !s.device->playMusic(full, s.musicLoop)) return;
    // Seek after the start and pause last: the track has to be loaded and playing before either
    // can apply to it.
    if (s.musicPos > 0) s.device->setMusicPosition(s.musicPos);
    if (s.musicPaused) s.device->pauseMusic();
}

int playOnChannel(const std::string& full, bool loop, unsigned id) {
    AudioState& s = au();
    int ch = s.device->playEffect(full, loop);
    if (ch < 0) return -1;
    // The table grows with the highest channel seen. New slots hold 0, which no effect has as its
    // id.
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
        // On a device the channel decides, not the clock: the effect is over once its channel has
        // fallen silent or belongs to another id. Effects without a channel go by loop flag and
        // elapsed time in the branches below.
        if (s.device && e.channel >= 0)
            alive = static_cast<size_t>(e.channel) < s.channelOwner.size() &&
                    s.channelOwner[static_cast<size_t>(e.channel)] == e.id && s.device->isChannelPlaying(e.channel);
        else if (e.loop) alive = true;
        else if (e.duration >= 0) alive = e.elapsed < e.duration;
        else alive = e.elapsed <= 0;  // length unknown: lasts until the next frame
        if (alive) keep.push_back(e);
    }
    s.effects.swap(keep);
}

// Seconds the music takes to duck under an effect and to come back.
constexpr float kDuckTime = 0.05f, kRecoverTime = 0.4f;

void setMusicVolume(float v) {
    AudioState& s = au();
    s.musicVolume = v;
    if (s.device) s.device->setMusicVolume(v);
}

// Towards the ducked level while an effect plays, back to full otherwise.
void duck(float dt) {
    // The speed is set so that the whole way between full and ducked volume takes kDuckTime down
    // and kRecoverTime up. A frame of 0.1 s therefore recovers a quarter of the way, and max and
    // min stop the step at the goal.
    AudioState& s = au();
    const float goal = s.effects.empty() ? 1.0f : Audio::kDuckedVolume;
    float v = s.musicVolume;
    if (v > goal) v = std::max(goal, v - dt * (1 - Audio::kDuckedVolume) / kDuckTime);
    else if (v < goal) v = std::min(goal, v + dt * (1 - Audio::kDuckedVolume) / kRecoverTime);
    if (v != s.musicVolume) setMusicVolume(v);
}

}  // namespace

Audio* Audio::instance() {
    // The initialiser runs once, so exactly one frame hook is registered however often instance()
    // is called. The object is never deleted, which keeps the pointer held by the hook valid.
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
    s.device = openAudioDevice();
    if (!s.device) return;
    // The volume may be ducked at this moment, so the new device takes over the current level
    // rather than full volume.
    s.device->setMusicVolume(s.musicVolume);
    if (s.observer) s.observer("");
    if (s.mixObserver) s.device->setMixObserver(s.mixObserver);
    // Effects started while silent are not replayed; the music carries on.
    for (Effect& e : s.effects) e.channel = -1;
    if (!s.music.empty() && s.musicPlaying) startMusicOnDevice();
}

void Audio::closeDevice() {
    AudioState& s = au();
    if (!s.device) return;
    // The position must be fetched before the device is released. If the device cannot tell (a
    // negative value), the position counted by advance() stands.
    if (s.musicPlaying) {
        std::string full = Files::instance()->fullPathForFilename(s.music);
        double p = musicLoaded(full) ? s.device->musicPosition(full) : -1;
        if (p >= 0) s.musicPos = p;
    }
    s.channelOwner.clear();
    // Without a channel the effects still listed go on by elapsed time, so they end even though
    // nothing is heard.
    for (Effect& e : s.effects) e.channel = -1;
    s.device.reset();
}

bool Audio::hasDevice() const { return au().device != nullptr; }

void Audio::preloadBackgroundMusic(const std::string& path) {
    std::string full = resolve(path, "music");
    if (full.empty()) return;
    // The length is probed even without a device, since the silent mode needs it to know when a
    // sound ends.
    durationOf(full);
    if (au().device) musicLoaded(full);
}

void Audio::playBackgroundMusic(const std::string& path, bool loop) {
    AudioState& s = au();
    // The old track stops before the new one is looked up, so a missing or unplayable file leaves
    // silence and an empty current track.
    stopBackgroundMusic();
    std::string full = resolve(path, "music");
    if (full.empty()) return;
    if (s.device) {
        if (!musicLoaded(full)) return;
        if (!s.device->playMusic(full, loop)) {
            log("Audio: cannot play music \"%s\": %s", path.c_str(), s.device->lastError().c_str());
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
    if (s.device) s.device->haltMusic();
    s.music.clear();
    s.musicPlaying = s.musicPaused = false;
    s.musicPos = 0;
    s.musicDuration = -1;
}

void Audio::pauseBackgroundMusic() {
    AudioState& s = au();
    if (!s.musicPlaying || s.musicPaused) return;
    if (s.device) s.device->pauseMusic();
    s.musicPaused = true;
}

void Audio::resumeBackgroundMusic() {
    AudioState& s = au();
    if (!s.musicPlaying || !s.musicPaused) return;
    if (s.device) s.device->resumeMusic();
    s.musicPaused = false;
}

bool Audio::isBackgroundMusicPlaying() const { return au().musicPlaying && !au().musicPaused; }

bool Audio::isBackgroundMusicPaused() const { return au().musicPlaying && au().musicPaused; }

const std::string& Audio::currentMusic() const { return au().music; }

// Prefers the device's own position and falls back to the counted one when there is no device or
// it reports a negative value.
double Audio::musicPosition() const {
    AudioState& s = au();
    if (s.device && s.musicPlaying) {
        double p = s.device->musicPosition(Files::instance()->fullPathForFilename(s.music));
        if (p >= 0) return p;
    }
    return s.musicPos;
}

void Audio::preloadEffect(const std::string& path) {
    std::string full = resolve(path, "effect");
    if (full.empty()) return;
    durationOf(full);
    if (au().device) effectLoaded(full);
}

unsigned Audio::playEffect(const std::string& path, bool loop) {
    AudioState& s = au();
    std::string full = resolve(path, "effect");
    if (full.empty()) return 0;
    // The id is only borrowed here; nextId moves on after the device has accepted the effect, so a
    // failed play uses up no id.
    Effect e{s.nextId, path, loop};
    e.duration = durationOf(full);
    if (s.device) {
        if (!effectLoaded(full)) return 0;
        e.channel = playOnChannel(full, loop, e.id);
        if (e.channel < 0) {
            log("Audio: cannot play effect \"%s\": %s", path.c_str(), s.device->lastError().c_str());
            return 0;
        }
    }
    ++s.nextId;
    if (s.nextId == 0) s.nextId = 1;  // 0 means "not played"
    // Recorded before duck() below, which picks the ducked level only when the effect list is not
    // empty. Passing kDuckTime there covers the whole way down in one step.
    s.effects.push_back(e);
    s.history.push_back(path);
    if (s.observer) s.observer(path);
    // The first frames of a short effect matter most: duck at once.
    duck(kDuckTime);
    return e.id;
}

void Audio::stopEffect(unsigned id) {
    AudioState& s = au();
    for (auto it = s.effects.begin(); it != s.effects.end(); ++it) {
        if (it->id != id) continue;
        // Halts the channel only if this effect still owns it; otherwise a newer effect that has
        // taken the channel would be cut off.
        if (s.device && it->channel >= 0 && static_cast<size_t>(it->channel) < s.channelOwner.size() &&
            s.channelOwner[static_cast<size_t>(it->channel)] == id)
            s.device->haltChannel(it->channel);
        s.effects.erase(it);
        return;
    }
}

void Audio::stopAllEffects() {
    AudioState& s = au();
    if (s.device) s.device->haltChannel(-1);
    // The music volume is not touched here; with the list empty, the next advance() starts to
    // bring it back.
    s.effects.clear();
}

std::vector<Audio::EffectState> Audio::playingEffects() const {
    // Prunes first, so an effect that ended on the device since the last frame is not reported.
    pruneEffects();
    std::vector<EffectState> out;
    for (const Effect& e : au().effects) out.push_back({e.id, e.path, e.loop});
    return out;
}

std::vector<std::string> Audio::effectHistory() const { return au().history; }

void Audio::clearHistory() { au().history.clear(); }

void Audio::advance(float dt) {
    AudioState& s = au();
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    if (s.musicPlaying && !s.musicPaused) {
        s.musicPos += dt;
        if (s.musicDuration > 0 && s.musicPos >= s.musicDuration) {
            if (s.musicLoop) {
                // Keeps the overshoot: at 10.5 s in a 10 s track the position becomes 0.5, not 0.
                s.musicPos = std::fmod(s.musicPos, s.musicDuration);
            } else {
                s.music.clear();
                s.musicPlaying = false;
                s.musicPos = 0;
            }
        }
    }
    // The device may finish before the clock does, or the length may be unknown, so its word also
    // ends a track that does not loop.
    if (s.device && s.musicPlaying && !s.musicLoop && !s.device->isMusicPlaying()) {
        s.music.clear();
        s.musicPlaying = s.musicPaused = false;
        s.musicPos = 0;
    }
    // Age first, then prune, then duck: the music starts to recover in the same frame in which the
    // last effect ends.
    for (Effect& e : s.effects) e.elapsed += dt;
    pruneEffects();
    duck(dt);
}

void Audio::setMixObserver(std::function<void(const std::string&)> observer) {
    AudioState& s = au();
    // Kept in the state as well, so that openDevice() can hand it to a device opened later.
    s.mixObserver = std::move(observer);
    if (s.device) s.device->setMixObserver(s.mixObserver);
}

void Audio::setEffectObserver(std::function<void(const std::string&)> observer) { au().observer = std::move(observer); }

float Audio::musicVolume() const { return au().musicVolume; }

}  // namespace eng
