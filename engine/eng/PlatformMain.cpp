// The launch sequence shared by the phone and the desktop host. Keeping it
// in one place means every desktop run and test goes through the code a
// phone runs; only the hooks differ.
#include "eng/PlatformMain.h"
#include <dlfcn.h>
#include <chrono>
#include "eng/Director.h"
#include "eng/Java.h"
#include "eng/Log.h"

namespace eng {

namespace {
constexpr const char* kRendererInitName = "Java_org_salonengine_EngineRenderer_nativeInit";

void anchor() {}
}  // namespace

RendererInitEntry findRendererInitEntry() {
    // First in the library this code is part of (the game library, which on
    // a phone is loaded privately by the system's class loader), then
    // anywhere in the process.
    void* sym = nullptr;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&anchor), &info) && info.dli_fname) {
        if (void* self = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD)) {
            sym = dlsym(self, kRendererInitName);
            dlclose(self);
        }
    }
    if (!sym) sym = dlsym(RTLD_DEFAULT, kRendererInitName);
    return reinterpret_cast<RendererInitEntry>(sym);
}

int runPlatformMain(const PlatformMainOptions& o, const PlatformMainHooks& hooks) {
    if (!Platform::start(o.platform)) return 1;
    Director* d = Director::instance();

    auto stop = [&](int code) {
        d->reset();
        Platform::setRendererReinit(nullptr);
        Platform::shutdown();
        return code;
    };

    int code = hooks.started ? hooks.started() : 0;
    if (code != 0) return stop(code);

    // The surface may be larger or smaller than asked for (a phone's
    // screen): the entry gets the size the platform opened.
    Size frame = d->getFrameSize();
    if (RendererInitEntry entry = o.rendererInit) {
        entry(Java::getEnv(), nullptr, jint(frame.width), jint(frame.height));
        // A lost graphics context is restored through the same entry, as
        // the Java glue calls it again for a new drawing surface.
        Platform::setRendererReinit([entry] {
            Size f = Director::instance()->getFrameSize();
            entry(Java::getEnv(), nullptr, jint(f.width), jint(f.height));
        });
    } else if (hooks.noEntry) {
        hooks.noEntry();
    } else {
        log("platform: the game has no renderer-initialisation entry; nothing to run");
    }

    code = hooks.launched ? hooks.launched() : 0;
    if (code != 0) return stop(code);

    for (long n = 0;; ++n) {
        if (hooks.beforeFrame && !hooks.beforeFrame(n)) break;
        auto before = std::chrono::steady_clock::now();
        bool more = Platform::frame();
        auto after = std::chrono::steady_clock::now();
        if (hooks.afterFrame) hooks.afterFrame(n, std::chrono::duration<double, std::milli>(after - before).count());
        if (!more) break;
    }

    if (hooks.finished) code = hooks.finished(code);
    return stop(code);
}

}  // namespace eng
