// The cross promotion's costs at 768 x 1024, headless: building the house
// icons banner and the promoted-games scene (what a scene change pays when
// they appear), the check that every icon of a server list loads (paid by
// every scene built while the house banner is selected), and one frame of
// the splash and of the promoted-games scene (BENCH_SHOT=FILE saves the
// promoted-games frame).
#include <benchmark/benchmark.h>
#include "support/BenchGame.h"
#include <cstdlib>
#include <string>
#include <vector>
#include "eng/Engine.h"
#include "eng/Platform.h"
#include "menus/LoadingScene.h"
#include "promo/CrossPromo.h"
#include "promo/CrossPromoX.h"
#include "promo/HouseIconsBannerLayer.h"
#include "promo/PlayGameScene.h"

using namespace eng;

namespace {

std::string g_dir;

void startOnce() {
    if (!g_dir.empty()) return;
    bench::Headless how;
    how.unitScale = false;
    g_dir = bench::startHeadless(how);
}

// A frame between builds, untimed, as the game has: the scheduler sweeps
// the entries of what was released only at a frame.
void untimedFrame(benchmark::State& state) {
    state.PauseTiming();
    Platform::frame();
    state.ResumeTiming();
}

// Shows `layer` alone and lets its first frames (texture uploads) pass.
void show(Node* layer) {
    Scene* s = Scene::create();
    s->addChild(layer);
    Director::instance()->replaceScene(s);
    Platform::runFrames(30);
}

void BM_HouseIconsBannerBuild(benchmark::State& state) {
    startOnce();
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    for (auto _ : state) {
        // As the scene that showed it does when it goes: its slide-in and
        // its stars' updates stop, and it is released.
        cpx->CPX_showHouseIconsBanner()->cleanup();
        AutoreleasePool::instance().drain();
        untimedFrame(state);
    }
}
BENCHMARK(BM_HouseIconsBannerBuild)->Unit(benchmark::kMicrosecond);

void BM_PlayGameSceneBuild(benchmark::State& state) {
    startOnce();
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    for (auto _ : state) {
        if (PlayGameScene* scene = cpx->CPX_showPlayGameScene(nullptr)) scene->cleanup();
        AutoreleasePool::instance().drain();
        untimedFrame(state);
    }
}
BENCHMARK(BM_PlayGameSceneBuild)->Unit(benchmark::kMicrosecond);

// Ten server records whose icons are on disk and already in the texture
// cache, as after the first scene that used them.
void BM_ServerListUsableCheck(benchmark::State& state) {
    startOnce();
    Array* games = Array::create();
    std::vector<uint8_t> rgba(size_t{80} * 80 * 4, 128);
    for (int i = 0; i < 10; ++i) {
        const std::string path = g_dir + "Game " + std::to_string(i) + ".png";
        Ref<Image> image(Image::create());
        image->initWithRGBA(80, 80, rgba.data());
        image->saveToFile(path, false);
        games->addObject(CrossPromo::create(i, "Game", "https://example.com/icon.png", path.c_str(),
                                            "https://example.com/store", "", "com.example.game"));
    }
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    cpx->CPX_setGamesItemsOnResponse(games);
    if (!cpx->getGameItemsFromServer()) state.SkipWithError("the server list is not usable");
    for (auto _ : state) benchmark::DoNotOptimize(cpx->getGameItemsFromServer());
    cpx->CPX_setGamesItemsOnResponse(nullptr);
}
BENCHMARK(BM_ServerListUsableCheck);

void BM_SplashFrame(benchmark::State& state) {
    startOnce();
    LoadingScene* splash = LoadingScene::create(nullptr);
    splash->stopAllActions();  // the wait: the splash stays while it is timed
    show(splash);
    for (auto _ : state) Platform::frame();
    auto* r = Director::instance()->getRenderer();
    state.counters["draw_calls"] = r ? r->drawCalls : 0;
}
BENCHMARK(BM_SplashFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayGameSceneFrame(benchmark::State& state) {
    startOnce();
    show(CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameScene(nullptr));
    if (const char* shot = getenv("BENCH_SHOT")) Platform::screenshot(shot);
    for (auto _ : state) Platform::frame();
    auto* r = Director::instance()->getRenderer();
    state.counters["draw_calls"] = r ? r->drawCalls : 0;
}
BENCHMARK(BM_PlayGameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
