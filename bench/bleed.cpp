// The frame cost of the backgrounds' margins on the software renderer: one
// headless frame of the drying room's background alone and with its bleed
// picture under it (what fills the window around the design box), at a tall
// phone's 540 x 1170 and a tablet's 2048 x 1536, the design screen fitted
// as the game fits it. Prints the bleed's share of the frame per size.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include "core/BackgroundBleed.h"
#include "core/GameManager.h"
#include "eng/Engine.h"
#include "eng/Platform.h"

using namespace eng;

namespace {

constexpr const char* kBackground = "HairDryingScene/bg.png";

void BM_BackgroundFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const bool bleed = state.range(2) != 0;
    PlatformOptions o;
    o.width = w;
    o.height = h;
    o.headless = true;
    Platform::start(o);
    Files::instance()->setResourceDirectory("Images");
    Director* d = Director::instance();
    d->fitDesignSize(Size(GameManager::kDesignWidth, GameManager::kDesignHeight));
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create(kBackground);
    if (!background) {
        state.SkipWithError("the background picture is missing");
    } else {
        const Size win = d->getWinSize();
        background->setPosition(win.width / 2, win.height / 2);
        if (bleed && !BackgroundBleed::addTo(background, kBackground))
            state.SkipWithError("the bleed could not be added");
        scene->addChild(background);
        d->runWithScene(scene);
        Platform::runFrames(3);  // textures made, scaled copies baked
        for (auto _ : state) Platform::frame();
        auto* r = d->getRenderer();
        state.counters["draw_calls"] = r ? r->drawCalls : 0;
    }
    d->reset();
    Platform::shutdown();
}

BENCHMARK(BM_BackgroundFrame)
    ->ArgNames({"w", "h", "bleed"})
    ->Args({540, 1170, 0})
    ->Args({540, 1170, 1})
    ->Args({2048, 1536, 0})
    ->Args({2048, 1536, 1})
    ->Unit(benchmark::kMicrosecond);

// The usual table, then for each size the frame with its bleed over the frame without.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type != Run::RT_Iteration) continue;
            // "w:540/h:1170/bleed:1"
            const std::string& args = r.run_name.args;
            const size_t cut = args.rfind("/bleed:");
            if (cut == std::string::npos) continue;
            auto& slot = times_[args.substr(0, cut)][args.substr(cut + 7) == "1"];
            if (median || !slot.second) slot = {r.GetAdjustedRealTime(), median};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [size, t] : times_) {
            auto plain = t.find(false), with = t.find(true);
            if (plain == t.end() || with == t.end() || plain->second.first <= 0) continue;
            std::printf("%s: frame with bleed %.0f us, without %.0f us, ratio %.2f\n", size.c_str(), with->second.first,
                        plain->second.first, with->second.first / plain->second.first);
        }
    }

private:
    std::map<std::string, std::map<bool, std::pair<double, bool>>> times_;  // time, is median
};

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
