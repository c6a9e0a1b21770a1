// The platform loop: fixed 1/60 s steps headless and paced real time in a
// window, and the simulated input tests and the host's scripts use. The
// window, its events and the clock come from the backend (PlatformBackend).
#include "eng/Platform.h"
#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <memory>
#include "eng/Audio.h"
#include "eng/Director.h"
#include "eng/Java.h"
#include "eng/Log.h"
#include "eng/PlatformBackend.h"
#include "eng/Renderer.h"
#include "eng/Settings.h"
#include "eng/Tasks.h"
#include "eng/Texture.h"
#include "eng/Thread.h"
#include "eng/Touch.h"

namespace eng {

namespace {

struct State {
    bool started = false;
    bool headless = true;
    bool closed = false;
    std::unique_ptr<PlatformBackend> backend;
    double lastTime = 0;  // monotonic seconds at the previous frame
    double vsync = 0;     // the display's refresh interval when presenting waits for it
    std::function<void()> rendererReinit;
};

State& st() {
    static State s;
    return s;
}

constexpr float kHeadlessStep = 1.0f / 60;

}  // namespace

bool Platform::start(const PlatformOptions& o) {
    State& s = st();
    if (s.started) shutdown();
    if (o.width <= 0 || o.height <= 0) {
        log("platform: bad frame size %dx%d", o.width, o.height);
        return false;
    }
    s = State();
    s.headless = o.headless;
#ifdef M_MMAP_THRESHOLD
    // Pictures come and go with the scenes, megabytes at a time. Left to
    // itself the allocator raises this threshold after the first big free
    // and keeps later pictures in a heap it cannot give back; fixed, every
    // picture's pixels are their own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
#ifdef M_ARENA_MAX
    // Every thread that allocates (the picture decoders, a JVM's) would
    // otherwise get an arena of its own, each keeping what was freed in it.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Whatever the engine does from now on happens on this thread, and the
    // Java part's reports are handed to it.
    MainThread::claim();
    Java::installReportQueue();
    s.backend = openPlatformBackend(o);
    if (!s.backend) return false;
    // Handles of an earlier platform run are gone with its renderer.
    Texture::invalidateAll();
    Director* d = Director::instance();
    Size frame = s.backend->frameSize();
    d->setFrameSize(frame.width, frame.height);
    d->setRenderer(s.backend->renderer());
    if (!o.headless) {
        Audio::instance()->openDevice();
        PlatformBackend* b = s.backend.get();
        setMessageBoxHandler(
            [b](const std::string& message, const std::string& title) { b->showMessageBox(message, title); });
    }
    if (!o.headless) {
        s.vsync = s.backend->vsyncInterval();
        if (s.vsync > 0) log("platform: frames wait for the display's refresh (%.0f Hz)", 1.0 / s.vsync);
        else log("platform: no vsync; frames are paced by sleeping");
    }
    s.lastTime = monotonicSeconds();
    s.started = true;
    return true;
}

void Platform::shutdown() {
    State& s = st();
    if (!s.started) return;
    // Whatever is being written is finished first (a photo, a save).
    BackgroundTasks::instance()->waitForWork();
    Director* d = Director::instance();
    if (s.backend && d->getRenderer() == s.backend->renderer()) d->setRenderer(nullptr);
    if (!s.headless) {
        setMessageBoxHandler(nullptr);
        Audio::instance()->closeDevice();
    }
    s.backend.reset();
    s.started = false;
}

bool Platform::isStarted() { return st().started; }
bool Platform::isHeadless() { return st().headless; }

bool Platform::frame() {
    State& s = st();
    Director* d = Director::instance();
    if (!s.started || d->isEnded()) return false;
    float dt = kHeadlessStep;
    if (!s.headless) {
        if (!s.backend->pollEvents()) {
            s.closed = true;
            d->end();
        }
        if (d->isEnded()) return false;
        // Pace to the animation interval, then step by the real time passed.
        // Never by spinning: a game on a battery must sleep. Where the
        // display refreshes at about the interval, presenting waits for it
        // and nothing more is needed; otherwise the rest of the frame is
        // slept (a refresh much faster than the interval still gets the sleep).
        double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60;
        const bool displayPaces = s.vsync > 0 && s.vsync > 0.9 * interval;
        double elapsed = monotonicSeconds() - s.lastTime;
        if (!displayPaces && elapsed < interval) sleepSeconds(interval - elapsed);
        double now = monotonicSeconds();
        // A stall (a dialog, a debugger) must not make actions jump ahead.
        dt = float(std::min(now - s.lastTime, 0.25));
        s.lastTime = now;
    }
    d->mainLoopStep(dt);
    s.backend->present();
    return !d->isEnded() && !s.closed;
}

void Platform::runFrames(int n) {
    for (int i = 0; i < n; ++i)
        if (!frame()) break;
}

void Platform::runSeconds(float secs) {
    if (st().headless || !st().started) {
        runFrames(int(std::lround(secs * 60.0f)));
        return;
    }
    double start = monotonicSeconds();
    while (monotonicSeconds() - start < secs)
        if (!frame()) break;
}

double Platform::seconds() { return monotonicSeconds(); }

void Platform::tap(Vec2 p) {
    touchDown(p);
    frame();
    touchUp(p);
}

void Platform::touchDown(Vec2 p, int id) { TouchDispatcher::instance()->touchBegan(id, p); }
void Platform::touchMove(Vec2 p, int id) { TouchDispatcher::instance()->touchMoved(id, p); }
void Platform::touchUp(Vec2 p, int id) { TouchDispatcher::instance()->touchEnded(id, p); }
void Platform::touchCancel(int id) { TouchDispatcher::instance()->touchCancelled(id); }

void Platform::drag(const std::vector<Vec2>& path, int id) {
    if (path.empty()) return;
    touchDown(path.front(), id);
    for (size_t i = 1; i < path.size(); ++i) {
        frame();
        touchMove(path[i], id);
    }
    touchUp(path.back(), id);
}

void Platform::backKey() { KeypadDispatcher::instance()->dispatchBack(); }
void Platform::menuKey() { KeypadDispatcher::instance()->dispatchMenu(); }

// Logged, so that a tester reading the log sees when it happened.
void Platform::enterBackground() {
    log("platform: the game goes to the background");
    if (Application* a = Application::instance()) a->applicationDidEnterBackground();
    SettingsStore::instance()->flush();
}

void Platform::enterForeground() {
    log("platform: the game comes back to the foreground");
    if (Application* a = Application::instance()) a->applicationWillEnterForeground();
}

void Platform::lowMemory() {
    log("platform: the system is short of memory; unused textures are dropped");
    TextureCache::instance()->removeUnusedTextures();
}

void Platform::terminating() {
    log("platform: the system ends the game");
    SettingsStore::instance()->flush();
}

void Platform::renderDeviceReset() {
    log("platform: the graphics context was reset; textures are reloaded");
    State& s = st();
    if (s.rendererReinit) {
        s.rendererReinit();
        return;
    }
    TextureCache::instance()->reloadAllTextures();
    Texture::invalidateAll();
    if (Renderer* r = Director::instance()->getRenderer()) r->resetGraphicsState();
}

void Platform::setRendererReinit(std::function<void()> reinit) { st().rendererReinit = std::move(reinit); }

bool Platform::screenshot(const std::string& path) {
    State& s = st();
    if (!s.backend) {
        log("platform: no frame to save to %s", path.c_str());
        return false;
    }
    return s.backend->renderer()->saveFrame(path);
}

}  // namespace eng
