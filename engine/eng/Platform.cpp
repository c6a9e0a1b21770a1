// The platform loop: fixed 1/60 s steps headless and paced real time in a
// window, and the simulated input tests and the host's scripts use. The
// window, its events and the clock come from the backend (PlatformBackend).
#include "eng/Platform.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include "eng/Audio.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/PlatformBackend.h"
#include "eng/Renderer.h"
#include "eng/Texture.h"
#include "eng/Touch.h"

namespace eng {

namespace {

struct State {
    bool started = false;
    bool headless = true;
    bool closed = false;
    std::unique_ptr<PlatformBackend> backend;
    double lastTime = 0;  // monotonic seconds at the previous frame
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
    s.backend = openPlatformBackend(o);
    if (!s.backend) return false;
    // Handles of an earlier platform run are gone with its renderer.
    Texture::invalidateAll();
    Director* d = Director::instance();
    d->setFrameSize(float(o.width), float(o.height));
    d->setRenderer(s.backend->renderer());
    if (!o.headless) {
        Audio::instance()->openDevice();
        PlatformBackend* b = s.backend.get();
        setMessageBoxHandler(
            [b](const std::string& message, const std::string& title) { b->showMessageBox(message, title); });
    }
    s.lastTime = monotonicSeconds();
    s.started = true;
    return true;
}

void Platform::shutdown() {
    State& s = st();
    if (!s.started) return;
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
        double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60;
        double elapsed = monotonicSeconds() - s.lastTime;
        if (elapsed < interval) {
            double waitMs = (interval - elapsed) * 1000.0;
            if (waitMs > 2) sleepMilliseconds(unsigned(waitMs - 1));
            while (monotonicSeconds() - s.lastTime < interval) {}
        }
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

void Platform::enterBackground() {
    if (Application* a = Application::instance()) a->applicationDidEnterBackground();
}

void Platform::enterForeground() {
    if (Application* a = Application::instance()) a->applicationWillEnterForeground();
}

bool Platform::screenshot(const std::string& path) {
    State& s = st();
    if (!s.backend) {
        log("platform: no frame to save to %s", path.c_str());
        return false;
    }
    return s.backend->renderer()->saveFrame(path);
}

}  // namespace eng
