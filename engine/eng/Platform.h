// The platform the engine runs on: a window or headless (an off-screen
// software surface, no display, no audio device), opened by the backend
// (PlatformBackend.h). Tests and the desktop host drive the game through it.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "eng/Types.h"

namespace eng {

struct PlatformOptions {
    int width = 576, height = 768;  // frame size in pixels
    bool headless = true;
    // The whole screen (a phone): the frame is the size the window opens
    // at, whatever width and height ask for.
    bool fullscreen = false;
    std::string title = "Game";
};

class Platform {
public:
    // Creates the window or the off-screen target, the renderer, fonts and
    // audio (silent state-only audio headless), and sets the director's
    // frame size. false (and a log line) if the backend cannot.
    static bool start(const PlatformOptions& o);
    static void shutdown();
    static bool isStarted();
    static bool isHeadless();

    // One frame: poll window events (window mode), run the director's main
    // loop step (dt: real elapsed time in a window, exactly 1/60 s headless),
    // present. false once the director has ended or the window closed.
    static bool frame();
    static void runFrames(int n);     // stops early if the director ends
    static void runSeconds(float s);  // headless: round(s * 60) frames
    // The platform's monotonic clock in seconds (real time, also headless).
    static double seconds();

    // Simulated input in window points (origin lower left, y up).
    // A tap: down on one frame, up on the next frame.
    static void tap(Vec2 p);
    static void touchDown(Vec2 p, int id = 0);
    static void touchMove(Vec2 p, int id = 0);
    static void touchUp(Vec2 p, int id = 0);
    static void touchCancel(int id);
    // Down at the first point, one move per frame through the rest, up at the last.
    static void drag(const std::vector<Vec2>& path, int id = 0);
    static void backKey();
    static void menuKey();
    // Application hooks (minimise / restore in a window, the phone's
    // lifecycle events). Going to the background also flushes the
    // settings store: a phone may end a process in the background without
    // a word.
    static void enterBackground();
    static void enterForeground();
    // The system is short of memory: cached textures no node uses go.
    static void lowMemory();
    // The process is about to be ended by the system: a last flush.
    static void terminating();
    // The graphics context lost its textures (a new drawing surface): the
    // renderer re-initialisation set below runs, or else the engine reloads
    // every cached texture itself.
    static void renderDeviceReset();
    static void setRendererReinit(std::function<void()> reinit);

    // Saves the last drawn frame as PNG.
    static bool screenshot(const std::string& path);
};

}  // namespace eng
