// The cost of one headless frame of the game itself: the main menu as the
// launch builds it, at 768 x 1024 (BENCH_SHOT=FILE saves the frame).
#include <benchmark/benchmark.h>
#include "support/BenchGame.h"
#include <cstdlib>
#include <string>
#include "eng/Engine.h"
#include "eng/Platform.h"

using namespace eng;

namespace {

void BM_GameMainMenuFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    // The launch runs once per process (a second renderer initialisation
    // is a graphics reload), so the benchmark's repeated runs share it.
    static bool launched = false;
    if (!launched) {
        bench::Headless how;
        how.width = w;
        how.height = h;
        how.imagesFolder = how.unitScale = false;  // the launch sets both
        bench::startHeadless(how);
        if (!bench::launchGame(w, h)) {  // main menu as the first scene
            state.SkipWithError("the game library has no renderer entry");
            return;
        }
        Platform::runFrames(120);  // intro animations settle, textures made
        if (const char* shot = getenv("BENCH_SHOT")) Platform::screenshot(shot);
        launched = true;
    }
    for (auto _ : state) Platform::frame();
    auto* r = Director::instance()->getRenderer();
    state.counters["draw_calls"] = r ? r->drawCalls : 0;
}

// One launch per process: the game's launch runs once.
BENCHMARK(BM_GameMainMenuFrame)->Args({768, 1024})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
