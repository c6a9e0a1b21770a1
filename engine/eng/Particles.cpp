// Particle systems in gravity mode, loaded from property-list files and
// drawn in one batch of quads.
#include "eng/Particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Plist.h"
#include "eng/Renderer.h"

namespace eng {

namespace {

// A colour channel of 0..255 as a byte. Update keeps particle colours within
// 0..1, so adding a half and truncating rounds: lround's negative halves
// never come up, and it costs a call per channel of every particle.
inline uint8_t roundedByte(float v) {
    return uint8_t(v + 0.5f);  // NOLINT(bugprone-incorrect-roundings): v is never negative
}
constexpr unsigned kMaxParticles = 10000;
// Points across; a few particles of thousands of points would each cover
// the screen many times over.
constexpr float kMaxParticleSize = 256;

// A NaN or infinite size becomes 0, which draw skips. A large negative variance can push a size
// below 0, and that ends as 0 too.
float boundedSize(float s) { return std::isfinite(s) ? std::clamp(s, 0.0f, kMaxParticleSize) : 0.0f; }
constexpr float kPi = 3.14159265358979f;

// sin and cos of an angle in degrees from a table of the whole turn,
// interpolated: within 1e-5 of the library's and a few times cheaper, for
// every turned particle in every frame.
constexpr int kTurnSteps = 1024;
// Built on the first call and kept. The table has one entry more than there are steps, so
// interpolating from the last step (1023) can read entry 1024, the end of the turn.
const float* sineTable() {
    static const auto table = [] {
        std::array<float, kTurnSteps + 1> t{};
        for (int i = 0; i <= kTurnSteps; ++i)
            t[size_t(i)] = float(std::sin(2 * 3.14159265358979323846 * i / kTurnSteps));
        return t;
    }();
    return table.data();
}

// The cosine is read from the same table a quarter turn (256 steps) further on. For 90 degrees, at
// is 256: the sine is entry 256, which is 1, and the cosine is entry 512, which is about 0.
void sinCosDegrees(float degrees, float* sn, float* cs) {
    const float at = degrees * (kTurnSteps / 360.0f);
    // The negated test also catches NaN, since comparisons with NaN are false. The limit keeps the
    // conversion to int below in range.
    if (!(std::fabs(at) < float(1 << 22))) {  // huge or not a number: the library decides
        const float rad = degrees * kPi / 180;
        *sn = std::sin(rad);
        *cs = std::cos(rad);
        return;
    }
    const float whole = std::floor(at), f = at - whole;
    // Masking wraps an angle of any sign into one turn: -90 degrees gives step -256, which becomes
    // 768, the entry for a sine of -1.
    const auto i = unsigned(int(whole)) & (kTurnSteps - 1), j = (i + kTurnSteps / 4) & (kTurnSteps - 1);
    const float* t = sineTable();
    *sn = t[i] + (t[i + 1] - t[i]) * f;
    *cs = t[j] + (t[j + 1] - t[j]) * f;
}

std::mt19937& rng() {
    // The fixed seed gives the same sequence in each run. All systems draw from this one
    // generator, so adding, removing or reordering calls of rand11 changes what a seeded test
    // sees.
    static std::mt19937 g(20251223u);
    return g;
}
float rand11() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng()); }

// A 32 x 32 white dot with a soft edge, for systems without a picture.
Texture* defaultDot() {
    static Texture* dot = nullptr;  // kept for the process: no release in static destruction
    if (!dot) {
        const int n = 32;
        // The buffer starts as opaque white, so the loop below writes just the alpha byte of each
        // pixel.
        std::vector<uint8_t> px(size_t{n} * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres mapped to -1..1: column 0 lies at -0.96875 and column 16 at
                // 0.03125.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Squaring softens the edge: halfway out alpha is 0.25 * 255, stored as 63. The
                // corners lie further out than 1, so the clamp leaves them transparent.
                px[(y * n + x) * 4 + 3] = uint8_t(a * a * 255);
            }
        dot = Texture::createWithRGBA(n, n, std::move(px), 1.0f);
        if (dot) dot->retain();
    }
    return dot;
}

// The slash stays on the result so that a file name can be appended directly: "fx/a.plist" gives
// "fx/". A path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

// The emitter's settings, shared by its particles. Each value with a Var partner is a centre, and
// emitOne adds a random part of the variance to it. Except for gravity and the two flags, changes
// here reach new particles alone, as live ones carry their own rolled values.
struct ParticleSystem::Config {
    float angle = 90, angleVar = 0, speed = 0, speedVar = 0;
    float gravityX = 0, gravityY = 0;
    float radial = 0, radialVar = 0, tangential = 0, tangentialVar = 0;
    float posVarX = 0, posVarY = 0;
    float startSize = 16, startSizeVar = 0, endSize = -1, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 1}, endColorVar[4] = {0, 0, 0, 0};
    bool additive = false, relative = false;
};

void ParticleSystem::seedRandom(unsigned seed) { rng().seed(seed); }

// Created on first use, so the colour setters and update also work on a system that was not
// initialised from a file. The system owns it and deletes it in its destructor.
ParticleSystem::Config& ParticleSystem::config() {
    if (!cfg_) cfg_ = new Config();
    return *cfg_;
}

ParticleSystem::~ParticleSystem() { delete cfg_; }

// The result of initWithFile is not checked, so the caller gets an object even when loading fails.
// The reference from new goes to the autorelease pool, so a caller who keeps the system must
// retain it or add it to a parent.
ParticleSystem* ParticleSystem::create(const std::string& plistPath) {
    auto* p = new ParticleSystem();
    p->initWithFile(plistPath);
    p->autorelease();
    return p;
}

// Returns false just when the node itself fails to initialise. An unreadable file still returns
// true with loaded_ false. Updates are scheduled before the file is read, so such a system can
// still remove itself in update.
bool ParticleSystem::initWithFile(const std::string& plistPath) {
    if (!Node::init()) return false;
    Config& c = config();
    scheduleUpdate();
    loaded_ = false;
    active_ = false;

    bool ok = false;
    std::string xml = Files::instance()->getStringFromFile(plistPath, &ok);
    if (!ok) {
        log("ParticleSystem: cannot read \"%s\"", plistPath.c_str());
        return true;
    }
    plist::Value root;
    std::string err;
    if (!plist::parse(xml, root, &err)) {
        log("ParticleSystem: \"%s\" is not a particle file (%s)", plistPath.c_str(), err.c_str());
        return true;
    }
    if (root.type != plist::Value::Type::Dict) {
        log("ParticleSystem: \"%s\" is not a particle file (the root is not a dict)", plistPath.c_str());
        return true;
    }

    // A key that is absent or not a number counts as not given, so one bad entry falls back to its
    // default and the rest of the file still applies.
    auto num = [&root](const char* key, float fallback) {
        const plist::Value* v = root.find(key);
        return v && v->isNumber() ? float(v->number) : fallback;
    };
    auto flag = [&root](const char* key, bool fallback) {
        const plist::Value* v = root.find(key);
        return v && v->isNumber() ? v->number != 0 : fallback;
    };
    auto text = [&root](const char* key) {
        const plist::Value* v = root.find(key);
        return v && v->type == plist::Value::Type::String ? v->text : std::string();
    };

    const float askedMax = num("maxParticles", 100);
    // Clamped while still a float, because converting a negative or too large float to unsigned is
    // undefined.
    float maxP = std::clamp(askedMax, 0.0f, float(kMaxParticles));
    if (askedMax > float(kMaxParticles))
        log("ParticleSystem: %s asks for %g particles; capped at %u", plistPath.c_str(), double(askedMax),
            kMaxParticles);
    max_ = unsigned(maxP);
    duration_ = num("duration", -1);
    life_ = std::max(num("life", 1), 0.0f);
    lifeVar_ = num("lifeVariance", 0);
    // Needs max_ and life_ to be set already. By default the system just stays full: 100 particles
    // living 2 seconds give 50 per second. A life of 0 uses max_ as the rate and avoids a division
    // by zero.
    rate_ = std::max(num("emissionRate", life_ > 0 ? float(max_) / life_ : float(max_)), 0.0f);
    c.angle = num("angle", 90);
    c.angleVar = num("angleVariance", 0);
    c.speed = num("speed", 0);
    c.speedVar = num("speedVariance", 0);
    c.gravityX = num("gravityX", 0);
    c.gravityY = num("gravityY", 0);
    c.radial = num("radialAccel", 0);
    c.radialVar = num("radialAccelVariance", 0);
    c.tangential = num("tangentialAccel", 0);
    c.tangentialVar = num("tangentialAccelVariance", 0);
    c.posVarX = num("sourcePositionVarianceX", 0);
    c.posVarY = num("sourcePositionVarianceY", 0);
    c.startSize = num("startSize", 16);
    c.startSizeVar = num("startSizeVariance", 0);
    c.endSize = num("endSize", -1);
    c.endSizeVar = num("endSizeVariance", 0);
    {
        // This works out the largest possible size for the log message. The settings stay as read,
        // and the cap is applied by boundedSize to each emitted particle.
        const float largest = std::max(c.startSize + std::fabs(c.startSizeVar), c.endSize + std::fabs(c.endSizeVar));
        if (!(largest <= kMaxParticleSize))
            log("ParticleSystem: %s asks for particles of %g points; sizes capped at %g", plistPath.c_str(),
                double(largest), double(kMaxParticleSize));
    }
    c.startSpin = num("startSpin", 0);
    c.startSpinVar = num("startSpinVariance", 0);
    c.endSpin = num("endSpin", 0);
    c.endSpinVar = num("endSpinVariance", 0);
    static const char* kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        std::string ch = kChannels[i];
        c.startColor[i] = num(("startColor" + ch).c_str(), 1);
        c.startColorVar[i] = num(("startColorVariance" + ch).c_str(), 0);
        c.endColor[i] = num(("endColor" + ch).c_str(), 1);
        c.endColorVar[i] = num(("endColorVariance" + ch).c_str(), 0);
    }
    c.additive = flag("blendAdditive", false);
    c.relative = text("positionType") == "relative";

    std::string tex = text("textureFileName");
    if (!tex.empty()) {
        // next to the particle file first, then through the resource lookup
        std::string beside = folderOf(plistPath) + tex;
        Files* f = Files::instance();
        Texture* t = nullptr;
        // When the particle file has no folder both names are equal, and the lookup below covers
        // them with one attempt.
        if (beside != tex && f->isFileExist(beside)) t = TextureCache::instance()->addImage(beside);
        if (!t) t = TextureCache::instance()->addImage(tex);
        if (!t) log("ParticleSystem: \"%s\": no texture \"%s\", drawing dots", plistPath.c_str(), tex.c_str());
        texture_ = t;
    }
    // Set once everything has been read. resetSystem and update rely on it to keep a system whose
    // file failed from emitting.
    loaded_ = true;
    active_ = true;
    return true;
}

// Clearing the variance gives each new particle exactly this colour. Live particles keep the
// colour and the rate of change they were emitted with.
void ParticleSystem::setStartColor(const Color4B& col) {
    Config& c = config();
    const uint8_t v[4] = {col.r, col.g, col.b, col.a};
    for (int i = 0; i < 4; ++i) {
        c.startColor[i] = v[i] / 255.0f;
        c.startColorVar[i] = 0;
    }
}

void ParticleSystem::setEndColor(const Color4B& col) {
    Config& c = config();
    const uint8_t v[4] = {col.r, col.g, col.b, col.a};
    for (int i = 0; i < 4; ++i) {
        c.endColor[i] = v[i] / 255.0f;
        c.endColorVar[i] = 0;
    }
}

// Dropping the fraction of a particle still owed means a later restart begins from zero. Live
// particles go on in update until their life runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Live particles vanish at once instead of finishing. A system whose file failed to load stays
// stopped.
void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = loaded_;
}

void ParticleSystem::onEnter() { Node::onEnter(); }

// Needs cfg_ to exist, which holds because update emits only for a loaded system. The random rolls
// become fixed values and per-second changes here, so update needs no random numbers.
void ParticleSystem::emitOne(const AffineTransform& nodeToWorld) {
    const Config& c = *cfg_;
    Particle p{};
    p.life = std::max(life_ + lifeVar_ * rand11(), 0.0f);
    // A particle without life is dropped before the divisions by p.life below.
    if (p.life <= 0) return;
    p.pos = {c.posVarX * rand11(), c.posVarY * rand11()};
    // pos is relative to the node, while start records where the node's origin was in the world at
    // emission. draw uses it to hold free particles in place.
    p.start = nodeToWorld.apply({0, 0});
    float a = (c.angle + c.angleVar * rand11()) * kPi / 180;
    float speed = c.speed + c.speedVar * rand11();
    p.dir = {std::cos(a) * speed, std::sin(a) * speed};
    p.radialAccel = c.radial + c.radialVar * rand11();
    p.tangentialAccel = c.tangential + c.tangentialVar * rand11();
    p.size = boundedSize(c.startSize + c.startSizeVar * rand11());
    // Exactly -1 means the size stays as rolled, and no random number is drawn for it. Otherwise
    // the change is spread over the life: from 16 to 4 points in 2 seconds is -6 per second.
    float endSize = c.endSize == -1 ? p.size : boundedSize(c.endSize + c.endSizeVar * rand11());
    p.sizeDelta = (endSize - p.size) / p.life;
    p.spin = c.startSpin + c.startSpinVar * rand11();
    float endSpin = c.endSpin + c.endSpinVar * rand11();
    p.spinDelta = (endSpin - p.spin) / p.life;
    for (int i = 0; i < 4; ++i) {
        p.color[i] = std::clamp(c.startColor[i] + c.startColorVar[i] * rand11(), 0.0f, 1.0f);
        float end = std::clamp(c.endColor[i] + c.endColorVar[i] * rand11(), 0.0f, 1.0f);
        p.colorDelta[i] = (end - p.color[i]) / p.life;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (!loaded_) active_ = false;
    if (active_) {
        AffineTransform world = nodeToWorldTransform();
        // A huge or non-finite rate from a file must not overflow the count:
        // at most a full system is emitted in one frame.
        const float add = std::isfinite(rate_) && rate_ > 0 ? rate_ * dt : 0.0f;
        // Fractions carry over between frames: at 50 per second and 1/60 s steps the counter
        // reaches 0.83, then 1.67, which emits one and keeps 0.67.
        emitCounter_ = std::min(emitCounter_ + add, static_cast<float>(max_) + 1.0f);
        int n = static_cast<int>(emitCounter_);
        emitCounter_ -= float(n);
        // Particles that find the system full are dropped, not postponed, since the counter has
        // already been reduced by n.
        for (int i = 0; i < n && particles_.size() < max_; ++i) emitOne(world);
        elapsed_ += dt;
        // The small tolerance absorbs rounding in the summed steps, which could otherwise cost an
        // extra frame. A duration of 0 emits during one update, and a negative one runs until
        // stopSystem is called.
        if (duration_ >= 0 && elapsed_ >= duration_ - 1e-4f) stopSystem();
    }

    const Config& c = config();
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, so removal costs the same at any position. The
            // index stays put because the moved particle has not been updated yet. Draw order may
            // change.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 acc(c.gravityX, c.gravityY);
        if (p.radialAccel != 0 || p.tangentialAccel != 0) {  // most files have neither: no square root
            Vec2 radial;
            float len = p.pos.length();
            // A particle exactly on the emitter's origin has no outward direction, and the test
            // avoids dividing by zero.
            if (len > 0) radial = p.pos * (1 / len);
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            acc = radial * p.radialAccel + tangential * p.tangentialAccel + acc;
        }
        p.dir += acc * dt;
        p.pos += p.dir * dt;
        p.size = std::max(p.size + p.sizeDelta * dt, 0.0f);
        p.spin += p.spinDelta * dt;
        for (int k = 0; k < 4; ++k) p.color[k] = std::clamp(p.color[k] + p.colorDelta[k] * dt, 0.0f, 1.0f);
        ++i;
    }

    // A system without a parent is left alone, and one that runs for ever gets here only after
    // stopSystem. A system whose file failed goes at its first update under a parent.
    if (!active_ && particles_.empty() && autoRemove_ && parent_) {
        // removal may drop the last reference; outlive this call
        retain();
        // The pair leaves the count unchanged but moves the last release to the pool's next drain.
        autorelease();
        removeFromParent(true);
    }
}

void ParticleSystem::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (particles_.empty() || opacity == 0) return;
    // Runs of upright particles go as sprites, turned ones as turned
    // sprites (the renderer may copy either instead of rasterising
    // triangles); the order of the particles is kept.
    static std::vector<Vertex> verts;
    // Both buffers are static to reuse their memory between frames and are shared by all systems,
    // so draw must stay on one thread and must not be entered again while it runs.
    static std::vector<SpriteRect> sprites;
    verts.clear();
    sprites.clear();
    Texture* tex = texture_ ? texture_.get() : defaultDot();
    const Blend blend = cfg_ && cfg_->additive ? Blend::Additive : Blend::Normal;
    // Each of the two helpers is called before the other kind is added, so at most one buffer
    // holds anything and batches go out in particle order.
    auto drawTurned = [&] {
        if (!verts.empty()) r.drawTurnedSprites(tex, verts.data(), int(verts.size() / 4), blend);
        verts.clear();
    };
    auto drawUpright = [&] {
        if (!sprites.empty()) r.drawSprites(tex, sprites.data(), int(sprites.size()), blend);
        sprites.clear();
    };
    const bool relative = cfg_ && cfg_->relative;
    // Without a turn or mirror of its own, the node keeps particles upright.
    const AffineTransform& m = nodeToWorld;
    const bool straight = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
    const Vec2 origin = m.apply({0, 0});
    const float fade = float(opacity);
    for (const Particle& p : particles_) {
        const uint8_t alpha = roundedByte(p.color[3] * fade);
        if (alpha == 0 || p.size <= 0) continue;
        const Color4B col(roundedByte(p.color[0] * 255), roundedByte(p.color[1] * 255), roundedByte(p.color[2] * 255),
                          alpha);
        // free particles stay where they were emitted when the emitter moves
        const Vec2 shift = relative ? Vec2() : p.start - origin;
        const float h = p.size / 2;
        if (straight && p.spin == 0) {
            drawTurned();
            const Vec2 c = m.apply(p.pos) + shift;
            // Without a turn, a and d are the plain scales: a 16 point particle at scale 2 reaches
            // 16 to each side of its centre.
            const float hx = h * m.a, hy = h * m.d;
            sprites.push_back({c.x - hx, c.y - hy, c.x + hx, c.y + hy, col});
            continue;
        }
        drawUpright();
        float sn, cs;
        // Negated because positive angles turn counter-clockwise here: a spin of 90 gives sn -1
        // and cs 0, so the quad's right-hand side points down.
        sinCosDegrees(-p.spin, &sn, &cs);  // clockwise
        // The corners bottom-left, bottom-right, top-right, top-left.
        const float ex = h * cs, ey = h * sn;   // (h, 0) turned
        const float fx = -h * sn, fy = h * cs;  // (0, h) turned
        const Vec2 local[4] = {{p.pos.x - ex - fx, p.pos.y - ey - fy},
                               {p.pos.x + ex - fx, p.pos.y + ey - fy},
                               {p.pos.x + ex + fx, p.pos.y + ey + fy},
                               {p.pos.x - ex + fx, p.pos.y - ey + fy}};
        // The bottom corners get v = 1 and the top ones 0, in the same order as local, so the two
        // arrays must change together.
        constexpr float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Vertex q[4];
        for (int k = 0; k < 4; ++k) {
            const Vec2 w = m.apply(local[k]) + shift;
            q[k] = {w.x, w.y, uv[k][0], uv[k][1], col};
        }
        verts.insert(verts.end(), {q[0], q[1], q[2], q[3]});
    }
    // Sends the last run, which is in one buffer or the other, so the order of these two calls
    // does not matter.
    drawTurned();
    drawUpright();
}

}  // namespace eng
