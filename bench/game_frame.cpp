// The cost of one headless frame of the game itself: the main menu as the
// launch builds it, at 768 x 1024 (BENCH_SHOT=FILE saves the frame).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <jni.h>
#include <cstdlib>
#include <string>
#include "eng/Engine.h"
#include "eng/Platform.h"

using namespace eng;

namespace {

using RendererInit = void (*)(JNIEnv*, jclass, jint, jint);

void BM_GameMainMenuFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    auto init = reinterpret_cast<RendererInit>(dlsym(RTLD_DEFAULT, "Java_org_salonengine_EngineRenderer_nativeInit"));
    if (!init) {
        state.SkipWithError("the game library has no renderer entry");
        return;
    }
    // The launch runs once per process (a second renderer initialisation
    // is a graphics reload), so the benchmark's repeated runs share it.
    static bool launched = false;
    static std::string dir;
    if (!launched) {
        char tmpl[] = "/tmp/salon-bench-XXXXXX";
        dir = mkdtemp(tmpl) ? std::string(tmpl) + "/" : "/tmp/";
        Files::instance()->setWritablePath(dir);
        PlatformOptions o;
        o.width = w;
        o.height = h;
        Platform::start(o);
        init(nullptr, nullptr, w, h);  // main menu as the first scene
        Platform::runFrames(120);      // intro animations settle, textures made
        if (const char* shot = getenv("BENCH_SHOT")) Platform::screenshot(shot);
        std::atexit([] {
            Platform::shutdown();
            std::string cmd = "rm -rf '" + dir + "'";
            if (std::system(cmd.c_str()) != 0) {}
        });
        launched = true;
    }
    for (auto _ : state) Platform::frame();
    auto* r = Director::instance()->getRenderer();
    state.counters["draw_calls"] = r ? r->drawCalls : 0;
}

// One launch per process: the game's launch runs once.
BENCHMARK(BM_GameMainMenuFrame)->Args({768, 1024})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
