// The SDL side of the platform: the window or the headless surface with its
// renderer and fonts, window events turned into the platform's input, and
// SDL's clock.
#include <SDL.h>
#include <chrono>
#include <memory>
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
        if (o.headless) {
            renderer_.reset(SdlRenderer::createHeadless(o.width, o.height));
        } else {
            window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                       o.height, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!window_) {
                log("platform: cannot open a window: %s", SDL_GetError());
                return false;
            }
            renderer_.reset(SdlRenderer::createForWindow(window_, o.width, o.height));
        }
        if (!renderer_) return false;
        initFonts();
        fontsOpen_ = true;
        return true;
    }

    Renderer* renderer() override { return renderer_.get(); }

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
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                Platform::touchDown(toPoints(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) Platform::touchMove(toPoints(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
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
