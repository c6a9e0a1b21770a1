// The cost of one headless frame (update and draw) for scenes of alpha-
// blended 64 x 64 sprites, next to raw SDL drawing the same quads with the
// same software renderer into the same surface. Prints engine / raw ratios
// of the separate runs; BM_EngineAndRawInTurns takes them side by side.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "backend/SdlRenderer.h"
#include "eng/Engine.h"
#include "eng/Platform.h"

using namespace eng;

namespace {

constexpr int kW = 768, kH = 1024, kSprite = 64;
constexpr int kHalfSprite = kSprite / 2;

// A soft-edged 64 x 64 picture: every pixel needs blending.
Texture* spriteTexture() {
    std::vector<uint8_t> px(size_t{kSprite} * kSprite * 4);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            uint8_t* p = &px[size_t(y * kSprite + x) * 4];
            p[0] = uint8_t(4 * x);
            p[1] = uint8_t(4 * y);
            p[2] = 180;
            p[3] = uint8_t(96 + x + y);
        }
    return Texture::createWithRGBA(kSprite, kSprite, std::move(px), 1);
}

// Sprite i's centre: a grid across the frame, shifted per pass so that
// large counts overlap without lying exactly on top of each other.
Vec2 spot(int i) {
    const int cols = kW / kSprite, rows = kH / kSprite, per = cols * rows;
    const int k = i % per, pass = i / per, column = k % cols, row = k / cols;
    return {float(column * kSprite + kHalfSprite + (pass * 7) % 32),
            float(row * kSprite + kHalfSprite + (pass * 11) % 32)};
}

struct Headless {
    Headless() {
        PlatformOptions o;
        o.width = kW;
        o.height = kH;
        o.headless = true;
        Platform::start(o);
    }
    ~Headless() {
        Director::instance()->reset();
        Platform::shutdown();
    }
};

void engineFrame(benchmark::State& state, float rotation, Color3B tint) {
    Headless h;
    int n = int(state.range(0));
    Ref<Texture> tex(spriteTexture());
    Scene* scene = Scene::create();
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(spot(i));
        s->setRotation(rotation);
        s->setColor(tint);
        scene->addChild(s);
    }
    Director::instance()->runWithScene(scene);
    Platform::runFrames(3);  // textures made, caches warm
    for (auto _ : state) Platform::frame();
    auto* r = Director::instance()->getRenderer();
    state.counters["draw_calls"] = r->drawCalls;
    state.counters["triangles"] = r->trianglesDrawn;
}

void BM_EngineFrame(benchmark::State& state) { engineFrame(state, 0, Color3B::white()); }
// Turned sprites: untinted ones become rotated copies, tinted ones triangles.
void BM_EngineRotatedFrame(benchmark::State& state) { engineFrame(state, 30, Color3B::white()); }
void BM_EngineRotatedTintedFrame(benchmark::State& state) { engineFrame(state, 30, Color3B(255, 200, 200)); }

// The sprite picture as a plain SDL texture, alpha-blended.
SDL_Texture* rawSpriteTexture(SDL_Renderer* sdl) {
    Ref<Texture> tex(spriteTexture());
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
    SDL_UpdateTexture(t, nullptr, tex->pixels().data(), kSprite * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Raw SDL the fast way for upright sprites: one rectangle copy each.
void BM_RawSdlFrame(benchmark::State& state) {
    Headless h;
    int n = int(state.range(0));
    auto* renderer = static_cast<backend::SdlRenderer*>(Director::instance()->getRenderer());
    SDL_Renderer* sdl = renderer->sdl();
    SDL_Texture* t = rawSpriteTexture(sdl);
    std::vector<SDL_FRect> dst;
    for (int i = 0; i < n; ++i) {
        Vec2 c = spot(i);
        dst.push_back({c.x - kHalfSprite, kH - (c.y + kHalfSprite), float(kSprite), float(kSprite)});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const SDL_FRect& d : dst) SDL_RenderCopyF(sdl, t, nullptr, &d);
        SDL_RenderFlush(sdl);
    }
    SDL_DestroyTexture(t);
}

// The same quads as one geometry call: what SDL's software renderer costs
// when it has to rasterise triangles (rotated sprites).
void BM_RawSdlGeometryFrame(benchmark::State& state) {
    Headless h;
    int n = int(state.range(0));
    auto* renderer = static_cast<backend::SdlRenderer*>(Director::instance()->getRenderer());
    SDL_Renderer* sdl = renderer->sdl();
    SDL_Texture* t = rawSpriteTexture(sdl);
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < n; ++i) {
        Vec2 c = spot(i);
        float x0 = c.x - kHalfSprite, x1 = c.x + kHalfSprite;
        float y0 = kH - (c.y + kHalfSprite), y1 = kH - (c.y - kHalfSprite);
        SDL_Color w{255, 255, 255, 255};
        SDL_Vertex bl{{x0, y1}, w, {0, 1}}, br{{x1, y1}, w, {1, 1}}, tr{{x1, y0}, w, {1, 0}}, tl{{x0, y0}, w, {0, 0}};
        v.insert(v.end(), {bl, br, tr, bl, tr, tl});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, t, v.data(), int(v.size()), nullptr, 0);
        SDL_RenderFlush(sdl);
    }
    SDL_DestroyTexture(t);
}

// The engine's frame and raw SDL's, taken in turns in one process on the
// same renderer, so that both see the same machine from moment to moment:
// the counter engine_over_raw is the ratio of their summed times (the
// benchmark's own time is the pair's).
void BM_EngineAndRawInTurns(benchmark::State& state) {
    Headless h;
    const int n = int(state.range(0));
    Ref<Texture> tex(spriteTexture());
    Scene* scene = Scene::create();
    std::vector<SDL_FRect> dst;
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(spot(i));
        scene->addChild(s);
        const Vec2 c = spot(i);
        dst.push_back({c.x - kHalfSprite, kH - (c.y + kHalfSprite), float(kSprite), float(kSprite)});
    }
    Director::instance()->runWithScene(scene);
    Platform::runFrames(3);
    SDL_Renderer* sdl = static_cast<backend::SdlRenderer*>(Director::instance()->getRenderer())->sdl();
    SDL_Texture* t = rawSpriteTexture(sdl);
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, raw{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Platform::frame();
        const auto t1 = Clock::now();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const SDL_FRect& d : dst) SDL_RenderCopyF(sdl, t, nullptr, &d);
        SDL_RenderFlush(sdl);
        const auto t2 = Clock::now();
        engine += t1 - t0;
        raw += t2 - t1;
    }
    SDL_DestroyTexture(t);
    if (raw.count() > 0) state.counters["engine_over_raw"] = double(engine.count()) / double(raw.count());
}

BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineAndRawInTurns)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineRotatedFrame)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineRotatedTintedFrame)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSdlFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSdlGeometryFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then engine / raw for each sprite count.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median counts; otherwise the single run.
        for (const Run& r : runs) {
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type != Run::RT_Iteration) continue;
            auto& slot = times_[r.run_name.function_name][r.run_name.args];
            if (median || slot.second == false) slot = {r.GetAdjustedRealTime(), median};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto& raw = times_["BM_RawSdlFrame"];
        for (auto& [count, engine] : times_["BM_EngineFrame"]) {
            auto it = raw.find(count);
            if (it == raw.end() || it->second.first <= 0) continue;
            std::printf("engine/raw at %s sprites: %.3f\n", count.c_str(), engine.first / it->second.first);
        }
    }

private:
    std::map<std::string, std::map<std::string, std::pair<double, bool>>> times_;  // time, is median
};

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
