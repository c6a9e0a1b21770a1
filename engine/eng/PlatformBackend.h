// What the platform loop needs from the system under it: a window or an
// off-screen target with its renderer, the window's events, and a clock.
// The backend the engine is built with implements these (the SDL backend,
// engine/backend/SdlPlatform.cpp); the loop, the fixed headless steps and the
// simulated input stay in Platform and know nothing of SDL.
#pragma once
#include <memory>
#include <string>
#include "eng/Platform.h"

namespace eng {

class Renderer;

class PlatformBackend {
public:
    // Closes the fonts, the renderer and the window, in that order.
    virtual ~PlatformBackend() = default;
    // The renderer frames are drawn with; owned by the backend.
    virtual Renderer* renderer() = 0;
    // The frame in pixels: the size asked for, or the screen's when the
    // window fills it.
    virtual Size frameSize() const = 0;
    // Window mode: turns the pending window events into Platform's input
    // and application calls. false once the window has been closed.
    virtual bool pollEvents() = 0;
    // Shows the finished frame in the window (nothing headless).
    virtual void present() = 0;
    // Seconds between two refreshes of the display when present() waits for
    // the next one (the renderer's vsync), 0 when it returns at once.
    virtual double vsyncInterval() const { return 0; }
    virtual void showMessageBox(const std::string& message, const std::string& title) = 0;
};

// Opens the window, or the off-screen target when o.headless, with its
// renderer and the fonts. nullptr (and a log line) when it cannot.
std::unique_ptr<PlatformBackend> openPlatformBackend(const PlatformOptions& o);

// A monotonic clock in seconds, and a sleep, for pacing window frames.
double monotonicSeconds();
void sleepSeconds(double s);

}  // namespace eng
