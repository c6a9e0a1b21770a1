/*
 * Starts the engine headless once per process and hands out its writable folder. The first
 * startHeadless() call settles the options; after it, the non-empty static path makes calls return
 * early, whatever they ask for. startWithPrincess() builds on that, while launchGame() bypasses it
 * and enters through the renderer's exported function.
 */
#include "BenchGame.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <jni.h>
#include <cstdlib>
#include "core/GameManager.h"
#include "eng/Engine.h"
#include "eng/Platform.h"

namespace bench {

const std::string& startHeadless(const Headless& how) {
    static std::string dir;
    if (!dir.empty()) return dir;
    char tmpl[] = "/tmp/salon-bench-XXXXXX";
    dir = mkdtemp(tmpl) ? std::string(tmpl) + "/" : "/tmp/";
    eng::Files::instance()->setWritablePath(dir);
    if (how.imagesFolder) eng::Files::instance()->setResourceDirectory("Images");
    eng::PlatformOptions o;
    o.width = how.width;
    o.height = how.height;
    eng::Platform::start(o);
    if (how.unitScale) eng::Director::instance()->setContentScaleFactor(1);
    // Registered after dir is constructed, so it runs before dir is destroyed and can still read
    // it. The director is reset while the platform is up.
    std::atexit([] {
        eng::Director::instance()->reset();
        eng::Platform::shutdown();
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) {}
    });
    return dir;
}

void startWithPrincess(int princess) {
    startHeadless();
    GameManager::sharedGameManager()->selectedCharacter = princess;
}

bool launchGame(int width, int height) {
    using RendererInit = void (*)(JNIEnv*, jclass, jint, jint);
    auto init = reinterpret_cast<RendererInit>(dlsym(RTLD_DEFAULT, "Java_org_salonengine_EngineRenderer_nativeInit"));
    if (!init) return false;
    init(nullptr, nullptr, width, height);
    return true;
}

int runBenchmarks(int argc, char** argv) {
    eng::setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
