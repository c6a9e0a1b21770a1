// The one launch sequence every platform runs: start the platform, call the
// game's renderer-initialisation entry (which launches it), then run frames
// until the director ends. A phone's SDL_main and the desktop host both call
// runPlatformMain; the host adds its testers' tools through the hooks.
#pragma once
#include <jni.h>
#include <functional>
#include "eng/Platform.h"

namespace eng {

// The renderer-initialisation entry of the engine's Java glue, as the game
// library exports it.
using RendererInitEntry = void (*)(JNIEnv*, jclass, jint, jint);

// The game's renderer-initialisation entry, looked up by its JNI name in the
// library the engine is part of; nullptr (and no log line) when there is none.
RendererInitEntry findRendererInitEntry();

struct PlatformMainHooks {
    // After the platform has started, before the entry is called (the
    // desktop starts its JVM here, so that JNI_OnLoad has run). Non-zero
    // stops the run with that exit code.
    std::function<int()> started;
    // Called instead of the entry when there is none (the desktop's demo).
    std::function<void()> noEntry;
    // After the launch, before the first frame. Non-zero stops the run.
    std::function<int()> launched;
    // Before frame n (from 0); false ends the loop without drawing it.
    std::function<bool(long n)> beforeFrame;
    // After frame n, with the time it took.
    std::function<void(long n, double milliseconds)> afterFrame;
    // After the loop, while the platform still runs (screenshots); gets the
    // exit code so far and returns the one to use.
    std::function<int(int code)> finished;
};

struct PlatformMainOptions {
    PlatformOptions platform;
    // The entry to call; nullptr: hooks.noEntry, or nothing launched.
    RendererInitEntry rendererInit = nullptr;
};

// Returns the process's exit code: 0 when the director ended or the window
// was closed, 1 when the platform did not start, or what a hook asked for.
int runPlatformMain(const PlatformMainOptions& options, const PlatformMainHooks& hooks = {});

// The phone's run (what SDL_main calls on a phone): the whole screen, the
// packed assets and the app's storage there, the game's entry, no hooks.
// Implemented by the backend (engine/backend/PhoneMain.cpp).
int phoneMain(int argc, char** argv);

}  // namespace eng
