// One launch of the game in this process, as a phone starts it: the
// platform, the Java part loading the game library, the renderer entry, then
// frames until the frames, the script or the monkey's events run out, or the
// game quits. Whatever the launch starts or overrides is undone before
// runLaunch returns, however the launch ends.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "desktop/Options.h"
#include "desktop/Script.h"

namespace desktop {

class LayoutCheck;

struct LaunchExtras {
    // Drives the frames and gives the exit code when set (--layout-check).
    LayoutCheck* layout = nullptr;
    // Gets the monkey's events as script lines, as each event is made.
    std::function<void(const std::string& lines)> recordEvents;
};

// Returns the host's exit code, or kLaunchGameQuit when the game ended
// itself. `launched` is when the host started; a launch after the first is
// timed from its own start.
int runLaunch(const Options& o, const std::vector<script::Command>* script,
              std::chrono::steady_clock::time_point launched, const LaunchExtras& extras = {});

// The monkey's seed as the reports write it.
std::string seedText(uint64_t seed);

}  // namespace desktop
