// The cost of one headless frame of the hands-on salon scenes at their
// busiest, at 768 x 1024: the dryer held and swung across a diagonal on
// every frame (a new hair sprite and animation each time), and cutting with
// the clippings of all three regions in the air.
#include <benchmark/benchmark.h>
#include "support/BenchGame.h"
#include <cstdlib>
#include <string>
#include "eng/Engine.h"
#include "eng/Platform.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairDryingScene.h"

using namespace eng;

namespace {

template <class S>
S* open() {
    Director* d = Director::instance();
    if (d->getRunningScene()) d->replaceScene(S::scene());
    else d->runWithScene(S::scene());
    Platform::runFrames(1);
    return dynamic_cast<S*>(d->getRunningScene()->getChildren().front());
}

// Drying after the towel: the towel rubbed over her hair until it is done,
// and the dryer come in.
HairDryingScene* afterTheTowel() {
    bench::startWithPrincess(2);
    auto* s = open<HairDryingScene>();
    Platform::runSeconds(1.1f);
    const Vec2 towel = s->towel->getPosition(), hair(384, 460);
    Platform::touchDown(towel);
    for (int i = 0; i < 118; ++i) Platform::touchMove(hair);
    Platform::touchUp(hair);
    Platform::runSeconds(1.1f);
    return s;
}

void BM_DryerSwungEveryFrame(benchmark::State& state) {
    HairDryingScene* s = afterTheTowel();
    const Vec2 c = s->centre;
    Platform::touchDown(c);
    bool side = false;
    for (auto _ : state) {
        side = !side;
        Platform::touchMove(c + (side ? Vec2(60, 20) : Vec2(20, 60)));  // across the diagonal
        Platform::frame();
    }
    Platform::touchUp(c);
}

void BM_DryingTowelIdle(benchmark::State& state) {
    bench::startWithPrincess(2);
    open<HairDryingScene>();
    Platform::runSeconds(1.1f);
    for (auto _ : state) Platform::frame();
}

void BM_DryerHeldStill(benchmark::State& state) {
    HairDryingScene* s = afterTheTowel();
    Platform::touchDown(s->centre + Vec2(60, 0));
    for (auto _ : state) Platform::frame();
    Platform::touchUp(s->centre);
}

void BM_CuttingClippingsInTheAir(benchmark::State& state) {
    bench::startWithPrincess(2);
    auto* s = open<HairCuttingScene>();
    Platform::runSeconds(1.6f);
    for (ColorLayer* a : {s->leftArea, s->topArea, s->rightArea}) {
        const Rect r = a->boundingBox();
        Platform::tap(Vec2(r.midX(), r.midY()));
    }
    Platform::runFrames(20);  // the bursts at their fullest
    for (auto _ : state) Platform::frame();
}

BENCHMARK(BM_DryingTowelIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DryerHeldStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DryerSwungEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CuttingClippingsInTheAir)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
