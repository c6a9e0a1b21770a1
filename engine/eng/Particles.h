// Particle systems loaded from ".plist" files (an XML property list holding
// one <dict>). Keys the engine reads (all optional; numbers as <real> or
// <integer>, flags as <true/>/<false/>):
//
//   maxParticles            integer, live particles at most (default 100)
//   duration                seconds the emitter runs; -1 = for ever (default -1)
//   emissionRate            particles per second (default maxParticles / life)
//   life, lifeVariance      seconds
//   angle, angleVariance    degrees; 0 = +x, 90 = +y (up), counter-clockwise
//   speed, speedVariance    points per second
//   gravityX, gravityY      points per second squared
//   radialAccel, radialAccelVariance, tangentialAccel, tangentialAccelVariance
//   sourcePositionVarianceX, sourcePositionVarianceY   half-extent of the emitter box
//   startSize, startSizeVariance, endSize, endSizeVariance   points; endSize -1 = startSize
//   startSpin, startSpinVariance, endSpin, endSpinVariance   degrees
//   startColorRed/Green/Blue/Alpha, startColorVarianceRed/...   0..1
//   endColorRed/Green/Blue/Alpha, endColorVarianceRed/...       0..1
//   textureFileName         string: image path, relative to the plist's folder,
//                           else through the resource lookup
//   blendAdditive           flag (default false)
//   positionType            string "free" (particles stay where emitted, the
//                           default) or "relative" (move with the emitter)
//
// Variances are uniform in [-v, +v]. Sizes are in points at content scale 1
// and are multiplied by the node's scale like any child. Keys not given are
// 0, except angle 90, life 1, startSize 16, endSize -1 and the colours
// (opaque white). maxParticles is capped at 10000. Without a texture (none
// named, or the file missing) particles draw as soft round dots. Spin is
// clockwise like node rotation. Unknown keys are ignored.
#pragma once
#include <string>
#include <vector>
#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

class ParticleSystem : public Node {
public:
    // A missing or broken file logs and gives a system that emits nothing
    // (and removes itself when auto-remove is on); never nullptr.
    static ParticleSystem* create(const std::string& plistPath);
    bool initWithFile(const std::string& plistPath);
    ~ParticleSystem() override;

    void setDuration(float seconds) { duration_ = seconds; }  // -1 for ever
    float getDuration() const { return duration_; }
    void setLife(float s) { life_ = s; }
    float getLife() const { return life_; }
    void setLifeVariance(float s) { lifeVar_ = s; }
    void setEmissionRate(float r) { rate_ = r; }
    float getEmissionRate() const { return rate_; }
    void setTotalParticles(unsigned n) { max_ = n; }
    unsigned getTotalParticles() const { return max_; }
    void setTexture(Texture* t) { texture_ = t; }
    Texture* getTexture() const { return texture_; }
    void setStartColor(const Color4B& c);
    void setEndColor(const Color4B& c);
    // Removes itself from its parent once the emitter stopped and the last
    // particle died (default true).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void stopSystem();   // stops emitting; live particles finish
    void resetSystem();  // restarts emission
    bool isActive() const { return active_; }
    unsigned getParticleCount() const { return (unsigned)particles_.size(); }
    bool isLoaded() const { return loaded_; }

    // The generator every particle system draws from; tests seed it.
    static void seedRandom(unsigned seed);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity) override;

    struct Particle {
        Vec2 pos, start, dir;
        float radialAccel, tangentialAccel;
        float life, size, sizeDelta, spin, spinDelta;
        float color[4], colorDelta[4];
    };
    struct Config;

private:
    Config& config();
    void emitOne(const AffineTransform& nodeToWorld);
    Config* cfg_ = nullptr;
    std::vector<Particle> particles_;
    Ref<Texture> texture_;
    float duration_ = -1, life_ = 1, lifeVar_ = 0, rate_ = 10, emitCounter_ = 0, elapsed_ = 0;
    unsigned max_ = 100;
    bool autoRemove_ = true, active_ = true, loaded_ = false;
};

}  // namespace eng
