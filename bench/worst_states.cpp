// The game's most expensive frames at 768 x 1024 on the software renderer,
// each state built the way a player gets there: a rinse fading 250 foam
// bubbles under the shower's spray, the second snip of all three regions
// while the first pieces still fade, the house interstitial over the main
// menu, the end scene's flash with its stars and zooming frame, the tousled
// hair fading while combed, the daily-bonus board scaling in, and the fade
// between two scenes. Then the frames that hold a tap: opening the board,
// the crown picker and the style picker, and the dryer's first use of a
// direction, each the first time in a freshly built scene, and the board
// opened by the earliest tap, right after the main menu's first frame. Last, particles
// alone over a plain scene: the shower's upright fading drops and the end
// scene's turning stars, as many as the game shows at once.
//
// BENCH_SHOTS=DIR saves each state's first measured frame (DIR/NAME.png),
// to compare pixels between two builds. Under callgrind, count only the
// measured frames: --toggle-collect='*measuredFrame*'.
#include <benchmark/benchmark.h>
#include "support/BenchGame.h"
#include <cstdlib>
#include <string>
#include "ads/VeltoHouseAdsX.h"
#include "backend/SdlRenderer.h"
#include "core/SceneTable.h"
#include "eng/Engine.h"
#include "eng/Platform.h"
#include "menus/MainMenuScene.h"
#include "salon/DecorationScene.h"
#include "salon/EndGameScene.h"
#include "salon/HairCombScene.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairDryingScene.h"
#include "salon/HairStyleScene.h"
#include "salon/HairWashingScene.h"

using namespace eng;

namespace {

// Kept out of line so that callgrind can count these frames alone.
__attribute__((noinline)) void measuredFrame() { Platform::frame(); }

void shot(const char* name) {
    const char* dir = std::getenv("BENCH_SHOTS");
    if (dir && *dir) Platform::screenshot(std::string(dir) + "/" + name + ".png");
}

// A fresh scene, every random generator seeded the same for every build,
// and nothing left in the texture cache that the scene does not use: what
// the scene shows next is loaded as the first time a player sees it.
template <class S>
S* open() {
    ParticleSystem::seedRandom(7);
    srand48(7);
    std::srand(7);
    Director* d = Director::instance();
    if (d->getRunningScene()) d->replaceScene(S::scene());
    else d->runWithScene(S::scene());
    Platform::runFrames(1);
    TextureCache::instance()->removeUnusedTextures();
    Node* top = d->getRunningScene()->getChildren().empty() ? nullptr : d->getRunningScene()->getChildren().front();
    return dynamic_cast<S*>(top);
}

// Runs the benchmark's frames; the first one is the state's screenshot.
void measure(benchmark::State& state, const char* name) {
    auto* sdl = dynamic_cast<backend::SdlRenderer*>(Director::instance()->getRenderer());
    const unsigned madeBefore = sdl ? sdl->texturesMade : 0;
    bool first = true;
    for (auto _ : state) {
        measuredFrame();
        if (first) {
            state.PauseTiming();
            shot(name);
            state.ResumeTiming();
            first = false;
        }
    }
    auto* r = Director::instance()->getRenderer();
    state.counters["draw_calls"] = r ? r->drawCalls : 0;
    // The renderer's own textures made while measuring, a frame: a state
    // that keeps allocating shows here.
    if (sdl)
        state.counters["textures_made"] =
            benchmark::Counter(double(sdl->texturesMade - madeBefore), benchmark::Counter::kAvgIterations);
}

// 250 bubbles rubbed in, the bar full, the shower back: the foam fades for
// 2 s under the spray.
void BM_WashingRinse(benchmark::State& state) {
    bench::startWithPrincess(2);
    auto* s = open<HairWashingScene>();
    if (!s) return state.SkipWithError("no washing scene");
    Platform::runSeconds(5.0f);  // the first rinse, then the shampoo bottle
    s->shampooBottleTapped = true;
    s->shampooCallback();
    Platform::runSeconds(3.6f);  // poured, the foam layer, the bottle gone
    if (!s->hairArea) return state.SkipWithError("no foam area");
    const Rect a = s->hairArea->boundingBox();
    const Vec2 origin = s->background->convertToWorldSpace(Vec2(a.minX(), a.minY()));
    const Vec2 end = s->background->convertToWorldSpace(Vec2(a.maxX(), a.maxY()));
    Platform::touchDown(origin + Vec2(4, 4));
    for (int i = 0; i <= HairWashingScene::kFullBubbles; ++i) {
        const float fx = float((i * 37) % 100) / 100.0f, fy = float((i * 61) % 100) / 100.0f;
        Platform::touchMove(
            Vec2(origin.x + 4 + fx * (end.x - origin.x - 8), origin.y + 4 + fy * (end.y - origin.y - 8)));
    }
    Platform::touchUp(origin + Vec2(4, 4));
    Platform::runSeconds(0.75f + 0.3f);  // the shower comes back and rinses
    measure(state, "washing-rinse");
}

// Each region snipped twice, 20 frames apart: six pieces fade at once.
void BM_CuttingSecondSnip(benchmark::State& state) {
    bench::startWithPrincess(2);
    auto* s = open<HairCuttingScene>();
    if (!s) return state.SkipWithError("no cutting scene");
    Platform::runSeconds(1.6f);
    for (int round = 0; round < 2; ++round) {
        for (ColorLayer* a : {s->leftArea, s->topArea, s->rightArea}) {
            const Rect r = a->boundingBox();
            Platform::tap(s->background->convertToWorldSpace(Vec2(r.midX(), r.midY())));
        }
        Platform::runFrames(20);
    }
    measure(state, "cutting-second-snip");
}

void BM_HouseInterstitialOverMainMenu(benchmark::State& state) {
    bench::startWithPrincess(2);
    open<MainMenuScene>();
    Platform::runSeconds(2.0f);
    VeltoHouseAdsX::sharedVeltoHouseAdsX()->NHA_showHouseInterstitialAd();
    Platform::runSeconds(1.2f);  // dropped in and settled
    measure(state, "house-interstitial");
    VeltoHouseAdsX::sharedVeltoHouseAdsX()->NHA_hideHouseInterstitialAd();
}

// The first flash: white fading out, the stars, the frame zooming in.
void BM_EndFlash(benchmark::State& state) {
    bench::startWithPrincess(2);
    open<EndGameScene>();
    Platform::runSeconds(1.05f);
    measure(state, "end-flash");
}

// The smooth hair shown whole, the tousled one half faded and fading on
// at every frame, as under a comb moved without pause.
void BM_CombingTousledFading(benchmark::State& state) {
    bench::startWithPrincess(2);
    auto* s = open<HairCombScene>();
    if (!s) return state.SkipWithError("no combing scene");
    Platform::runSeconds(1.0f);
    s->combButtonCallback();
    Platform::runSeconds(0.6f);
    s->smoothHair->setOpacity(255);
    int opacity = 200;
    bool first = true;
    for (auto _ : state) {
        opacity = opacity > 60 ? opacity - HairCombScene::kOpacityStep : 200;
        s->tousledHair->setOpacity(uint8_t(opacity));
        measuredFrame();
        if (first) {
            state.PauseTiming();
            shot("combing-tousled");
            state.ResumeTiming();
            first = false;
        }
    }
}

// The board's first quarter second, when it grows from half size.
void BM_DailyBonusBoardScalingIn(benchmark::State& state) {
    bench::startWithPrincess(2);
    auto* s = open<MainMenuScene>();
    if (!s) return state.SkipWithError("no main menu");
    Platform::runSeconds(2.0f);
    s->onDailyBonusButtonButtonCallBack();
    Platform::runFrames(3);
    measure(state, "daily-bonus-scaling");
}

// Out of washing with the foam still on the hair, into drying.
void BM_SceneChangeFade(benchmark::State& state) {
    bench::startWithPrincess(2);
    auto* s = open<HairWashingScene>();
    if (!s) return state.SkipWithError("no washing scene");
    Platform::runSeconds(2.0f);
    SceneTable::fadeTo(HairDryingScene::scene());
    Platform::runFrames(5);
    measure(state, "scene-fade");
}

// A tap's frame: the scene is built afresh (and what it does not show yet
// leaves the cache) outside the timing, then the one frame with the tap.
template <class S, class Tap>
void tapFrame(benchmark::State& state, float settle, Tap tap) {
    bench::startWithPrincess(2);
    for (auto _ : state) {
        state.PauseTiming();
        S* s = open<S>();
        if (!s) {
            state.SkipWithError("no scene");
            break;
        }
        Platform::runSeconds(settle);
        state.ResumeTiming();
        tap(s);
        measuredFrame();
    }
}

void BM_TapOpenDailyBonusBoard(benchmark::State& state) {
    tapFrame<MainMenuScene>(state, 2.0f, [](MainMenuScene* s) { s->onDailyBonusButtonButtonCallBack(); });
}

// The earliest tap: on the frame after the menu's first, before the frames
// after it have decoded the board's pictures, so it decodes them all.
void BM_TapOpenDailyBonusBoardAfterFirstFrame(benchmark::State& state) {
    tapFrame<MainMenuScene>(state, 0.0f, [](MainMenuScene* s) { s->onDailyBonusButtonButtonCallBack(); });
}

void BM_TapOpenCrownPicker(benchmark::State& state) {
    tapFrame<DecorationScene>(state, 1.5f, [](DecorationScene* s) { s->crownCallback(); });
}

void BM_TapOpenStylePicker(benchmark::State& state) {
    tapFrame<HairStyleScene>(state, 1.5f, [](HairStyleScene* s) { s->hairStyleCallback(); });
}

// The towel done, the dryer taken up and first moved to one side: the
// blown-hair pictures of that direction appear in this frame.
void BM_TapDryerFirstUse(benchmark::State& state) {
    bench::startWithPrincess(2);
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = open<HairDryingScene>();
        if (!s) {
            state.SkipWithError("no drying scene");
            break;
        }
        Platform::runSeconds(1.1f);
        const Vec2 towel = s->towel->getPosition(), hair(384, 460);
        Platform::touchDown(towel);
        for (int i = 0; i < 118; ++i) Platform::touchMove(hair);
        Platform::touchUp(hair);
        Platform::runSeconds(1.1f);
        Platform::touchDown(s->centre);
        Platform::runFrames(1);
        state.ResumeTiming();
        Platform::touchMove(s->centre + Vec2(60, 20));
        measuredFrame();
        state.PauseTiming();
        Platform::touchUp(s->centre);
        state.ResumeTiming();
    }
}

// One particle system over an empty scene, full (every particle it may
// hold alive) before the measured frames: only its update and drawing
// change from frame to frame.
void particlesAlone(benchmark::State& state, const char* file, const char* name) {
    bench::startWithPrincess(2);
    ParticleSystem::seedRandom(7);
    Director* d = Director::instance();
    Scene* scene = Scene::create();
    if (d->getRunningScene()) d->replaceScene(scene);
    else d->runWithScene(scene);
    ParticleSystem* ps = ParticleSystem::create(file);
    if (!ps->isLoaded()) return state.SkipWithError("no particle file");
    const auto n = unsigned(state.range(0));
    ps->setTotalParticles(n);
    ps->setEmissionRate(float(n) / ps->getLife());
    ps->setPosition(384, 700);
    scene->addChild(ps);
    Platform::runSeconds(2.0f);
    measure(state, name);
    state.counters["particles"] = ps->getParticleCount();
}

// The shower's drops: upright, shrinking and fading as they fall.
void BM_ParticlesUprightFading(benchmark::State& state) {
    particlesAlone(state, "Particles/shower_particle.plist", "particles-upright");
}

// The end scene's stars: turning, each of its own colour, fading out.
void BM_ParticlesTurned(benchmark::State& state) {
    particlesAlone(state, "Particles/ColoredStars.plist", "particles-turned");
}

BENCHMARK(BM_WashingRinse)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_CuttingSecondSnip)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_HouseInterstitialOverMainMenu)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_EndFlash)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_CombingTousledFading)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_DailyBonusBoardScalingIn)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_SceneChangeFade)->Unit(benchmark::kMillisecond)->Iterations(24);
BENCHMARK(BM_TapOpenDailyBonusBoard)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TapOpenCrownPicker)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TapOpenStylePicker)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TapDryerFirstUse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TapOpenDailyBonusBoardAfterFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ParticlesUprightFading)->Unit(benchmark::kMillisecond)->Iterations(60)->Arg(300);
BENCHMARK(BM_ParticlesTurned)->Unit(benchmark::kMillisecond)->Iterations(60)->Arg(140);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
