// What opening a grown-up panel costs at 768 x 1024: building the parental
// gate (twelve keys and their labels) and the privacy notice (its wrapped
// text rasterised), each within the frame that opens it, and one frame
// with the gate up over a dimmed scene.
#include <benchmark/benchmark.h>
#include "support/BenchGame.h"
#include <cstdlib>
#include <string>
#include "eng/Engine.h"
#include "eng/Platform.h"
#include "gate/GrownUpGuard.h"
#include "gate/VeltoParentalGateX.h"
#include "gate/VeltoPrivacyPolicyX.h"

using namespace eng;

namespace {

void startOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    bench::startHeadless();
    Director::instance()->runWithScene(Scene::create());
    Platform::runFrames(1);
}

// Pictures are cached after the first build, as they are in the game after
// the first opening; labels are rasterised on every build.
void BM_BuildParentalGate(benchmark::State& state) {
    startOnce();
    for (auto _ : state) {
        Ref<VeltoParentalGateX> gate = VeltoParentalGateX::create();
        benchmark::DoNotOptimize(gate.get());
    }
}
BENCHMARK(BM_BuildParentalGate)->Unit(benchmark::kMicrosecond);

void BM_BuildPrivacyNotice(benchmark::State& state) {
    startOnce();
    for (auto _ : state) {
        Ref<VeltoPrivacyPolicyX> panel = VeltoPrivacyPolicyX::create();
        benchmark::DoNotOptimize(panel.get());
    }
}
BENCHMARK(BM_BuildPrivacyNotice)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTheGateUp(benchmark::State& state) {
    startOnce();
    GrownUpGuard::ask([] {});
    Platform::runSeconds(1.6f);  // dropped in and settled
    for (auto _ : state) Platform::frame();
    auto* r = Director::instance()->getRenderer();
    state.counters["draw_calls"] = r ? r->drawCalls : 0;
}
BENCHMARK(BM_FrameWithTheGateUp)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
