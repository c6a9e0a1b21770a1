// The platform loop: SDL window events or a headless surface, fixed 1/60 s
// steps headless and paced real time in a window, and the simulated input
// tests and the host's scripts use.
#include "eng/Platform.h"
#include <SDL.h>
#include <cmath>
#include <memory>
#include "backend/Fonts.h"
#include "backend/SdlRenderer.h"
#include "eng/Audio.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Texture.h"
#include "eng/Touch.h"

namespace eng {

namespace {

struct State {
    bool started = false;
    bool headless = true;
    bool closed = false;
    bool mouseDown = false;
    bool inBackground = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<backend::SdlRenderer> renderer;
    uint64_t lastTicks = 0;  // performance counter at the previous frame
    uint32_t subsystems = 0;
};

State& st() {
    static State s;
    return s;
}

constexpr float kHeadlessStep = 1.0f / 60;

// Window pixels (y down) to window points (y up). The window is not
// resizable, so its size is the frame size.
Vec2 toPoints(int x, int y) {
    Size f = Director::instance()->getFrameSize();
    return {float(x), f.height - float(y)};
}

void handleEvent(const SDL_Event& e) {
    State& s = st();
    switch (e.type) {
    case SDL_QUIT:
        s.closed = true;
        Director::instance()->end();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            s.closed = true;
            Director::instance()->end();
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !s.inBackground) {
            s.inBackground = true;
            Platform::enterBackground();
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && s.inBackground) {
            // Restored also follows an un-maximise; only a minimise counts.
            s.inBackground = false;
            Platform::enterForeground();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !s.mouseDown) {
            s.mouseDown = true;
            Platform::touchDown(toPoints(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (s.mouseDown) Platform::touchMove(toPoints(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && s.mouseDown) {
            s.mouseDown = false;
            Platform::touchUp(toPoints(e.button.x, e.button.y));
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: Platform::backKey(); break;
        case SDLK_F1:
        case SDLK_m:
        case SDLK_MENU: Platform::menuKey(); break;
        default: break;
        }
        break;
    default: break;
    }
}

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
    uint32_t flags = o.headless ? 0 : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (SDL_InitSubSystem(flags) != 0) {
        log("platform: SDL cannot start: %s", SDL_GetError());
        return false;
    }
    s.subsystems = flags;
    if (o.headless) {
        s.renderer.reset(backend::SdlRenderer::createHeadless(o.width, o.height));
    } else {
        s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                    SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!s.window) {
            log("platform: cannot open a window: %s", SDL_GetError());
            SDL_QuitSubSystem(flags);
            return false;
        }
        s.renderer.reset(backend::SdlRenderer::createForWindow(s.window, o.width, o.height));
    }
    if (!s.renderer) {
        if (s.window) SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(flags);
        return false;
    }
    // Handles of an earlier platform run are gone with its renderer.
    Texture::invalidateAll();
    backend::initFonts();
    Director* d = Director::instance();
    d->setFrameSize(float(o.width), float(o.height));
    d->setRenderer(s.renderer.get());
    if (!o.headless) {
        Audio::instance()->openDevice();
        SDL_Window* w = s.window;
        setMessageBoxHandler([w](const std::string& message, const std::string& title) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), w);
        });
    }
    s.lastTicks = SDL_GetPerformanceCounter();
    s.started = true;
    return true;
}

void Platform::shutdown() {
    State& s = st();
    if (!s.started) return;
    Director* d = Director::instance();
    if (d->getRenderer() == s.renderer.get()) d->setRenderer(nullptr);
    if (!s.headless) {
        setMessageBoxHandler(nullptr);
        Audio::instance()->closeDevice();
    }
    s.renderer.reset();
    backend::closeFonts();
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.subsystems) SDL_QuitSubSystem(s.subsystems);
    s.subsystems = 0;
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
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (d->isEnded()) return false;
        // Pace to the animation interval, then step by the real time passed.
        double freq = double(SDL_GetPerformanceFrequency());
        double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60;
        double elapsed = double(SDL_GetPerformanceCounter() - s.lastTicks) / freq;
        if (elapsed < interval) {
            double waitMs = (interval - elapsed) * 1000.0;
            if (waitMs > 2) SDL_Delay(uint32_t(waitMs - 1));
            while (double(SDL_GetPerformanceCounter() - s.lastTicks) / freq < interval) {}
        }
        uint64_t now = SDL_GetPerformanceCounter();
        // A stall (a dialog, a debugger) must not make actions jump ahead.
        dt = float(std::min(double(now - s.lastTicks) / freq, 0.25));
        s.lastTicks = now;
    }
    d->mainLoopStep(dt);
    if (s.renderer) s.renderer->present();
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
    uint64_t start = SDL_GetPerformanceCounter();
    double freq = double(SDL_GetPerformanceFrequency());
    while (double(SDL_GetPerformanceCounter() - start) / freq < secs)
        if (!frame()) break;
}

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
    if (!s.renderer) {
        log("platform: no frame to save to %s", path.c_str());
        return false;
    }
    return s.renderer->saveFrame(path);
}

}  // namespace eng
