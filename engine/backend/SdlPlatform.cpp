// The SDL side of the platform: the window or the headless surface with its
// renderer and fonts, SDL's events turned into the platform's input and
// application calls, and SDL's clock. A phone sends fingers, lifecycle and
// render-reset events; a desktop window sends the mouse, keys and window
// events; both arrive here, so desktop tests push the phone's with
// SDL_PushEvent.
#include <SDL.h>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include "backend/Fonts.h"
#include "backend/SdlRenderer.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/PlatformBackend.h"

namespace eng::backend {

namespace {

// Window pixels (y down) to window points (y up). The window is not
// resizable, so its size is the frame size.
Vec2 toPoints(int x, int y) {
    Size f = Director::instance()->getFrameSize();
    return {float(x), f.height - float(y)};
}

class SdlPlatform : public PlatformBackend {
public:
    ~SdlPlatform() override {
        renderer_.reset();
        if (fontsOpen_) closeFonts();
        if (window_) SDL_DestroyWindow(window_);
        if (subsystems_) SDL_QuitSubSystem(subsystems_);
    }

    bool open(const PlatformOptions& o) {
        uint32_t flags = o.headless ? 0 : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        if (SDL_InitSubSystem(flags) != 0) {
            log("platform: SDL cannot start: %s", SDL_GetError());
            return false;
        }
        subsystems_ = flags;
        width_ = o.width;
        height_ = o.height;
        if (o.headless) {
            renderer_.reset(SdlRenderer::createHeadless(o.width, o.height));
        } else {
            Uint32 windowFlags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
            if (o.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                       o.height, windowFlags);
            if (!window_) {
                log("platform: cannot open a window: %s", SDL_GetError());
                return false;
            }
            // A phone's window is its screen, whatever size was asked for.
            if (o.fullscreen) {
                SDL_GetWindowSize(window_, &width_, &height_);
                log("platform: the screen is %dx%d", width_, height_);
            }
            renderer_.reset(SdlRenderer::createForWindow(window_, width_, height_));
        }
        if (!renderer_) return false;
        initFonts();
        fontsOpen_ = true;
        return true;
    }

    Renderer* renderer() override { return renderer_.get(); }
    Size frameSize() const override { return {float(width_), float(height_)}; }

    bool pollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        return !closed_;
    }

    void present() override {
        if (renderer_) renderer_->present();
    }

    double vsyncInterval() const override {
        if (!window_ || !renderer_ || !renderer_->hasVsync()) return 0;
        SDL_DisplayMode mode{};
        if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) return 0;
        return 1.0 / mode.refresh_rate;
    }

    void showMessageBox(const std::string& message, const std::string& title) override {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_);
    }

private:
    void handleEvent(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            Director::instance()->end();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed_ = true;
                Director::instance()->end();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !inBackground_) {
                inBackground_ = true;
                Platform::enterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && inBackground_) {
                // Restored also follows an un-maximise; only a minimise counts.
                inBackground_ = false;
                Platform::enterForeground();
            }
            break;
        // SDL makes mouse events of fingers (and, where asked, fingers of
        // the mouse); each reaches the game once, as what it really was.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                Platform::touchDown(toPoints(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (mouseDown_) Platform::touchMove(toPoints(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                Platform::touchUp(toPoints(e.button.x, e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) handleFinger(e.type, e.tfinger);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!inBackground_) {
                inBackground_ = true;
                cancelFingers();
                Platform::enterBackground();
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (inBackground_) {
                inBackground_ = false;
                Platform::enterForeground();
            }
            break;
        case SDL_APP_LOWMEMORY: Platform::lowMemory(); break;
        case SDL_APP_TERMINATING: Platform::terminating(); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: Platform::renderDeviceReset(); break;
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

    // A finger's place in window points: SDL gives it as fractions of the
    // window, y down.
    Vec2 fingerPoint(const SDL_TouchFingerEvent& f) const {
        return {f.x * float(width_), float(height_) - f.y * float(height_)};
    }

    // Each finger is its own touch. The ids start at 1: 0 stays the
    // mouse's, so that a desktop with a touch screen never mixes the two.
    void handleFinger(Uint32 type, const SDL_TouchFingerEvent& f) {
        const Key key{f.touchId, f.fingerId};
        auto it = fingers_.find(key);
        if (type == SDL_FINGERDOWN) {
            // A down for a finger still held means its up was lost: end it first.
            if (it != fingers_.end()) {
                Platform::touchUp(fingerPoint(f), it->second);
                usedIds_.erase(it->second);
                fingers_.erase(it);
            }
            int id = 1;
            while (usedIds_.count(id)) ++id;
            usedIds_.insert(id);
            fingers_[key] = id;
            Platform::touchDown(fingerPoint(f), id);
            return;
        }
        if (it == fingers_.end()) return;  // began before the game was listening
        if (type == SDL_FINGERMOTION) {
            Platform::touchMove(fingerPoint(f), it->second);
            return;
        }
        int id = it->second;
        usedIds_.erase(id);
        fingers_.erase(it);
        Platform::touchUp(fingerPoint(f), id);
    }

    // Fingers held when the game leaves the screen never come up.
    void cancelFingers() {
        for (auto& [key, id] : fingers_) Platform::touchCancel(id);
        fingers_.clear();
        usedIds_.clear();
        if (mouseDown_) {
            mouseDown_ = false;
            Platform::touchCancel(0);
        }
    }

    using Key = std::pair<SDL_TouchID, SDL_FingerID>;
    std::map<Key, int> fingers_;
    std::set<int> usedIds_;
    int width_ = 0, height_ = 0;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    uint32_t subsystems_ = 0;
    bool fontsOpen_ = false;
    bool closed_ = false;
    bool mouseDown_ = false;
    bool inBackground_ = false;
};

}  // namespace

}  // namespace eng::backend

namespace eng {

std::unique_ptr<PlatformBackend> openPlatformBackend(const PlatformOptions& o) {
    auto p = std::make_unique<backend::SdlPlatform>();
    if (!p->open(o)) return nullptr;
    return p;
}

double monotonicSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// Finer than SDL_Delay's whole milliseconds, which would end most frames early.
void sleepSeconds(double s) {
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

}  // namespace eng
