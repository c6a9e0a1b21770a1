// The host's command line: every option is declared once, in Options.cpp,
// with its value's rule and its help line; --help prints what that makes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "desktop/LayoutCheck.h"

namespace desktop {

struct Options {
    int width = 576, height = 768;
    bool headless = false;
    long frames = -1;
    double seconds = -1;
    std::string screenshot, writableDir, script, javaSettings, javaRecord, call, serverBase, answerLog;
    std::vector<std::string> jvmOptions;
    bool noJvm = false, openLinks = false, demo = false, help = false, fetch = false;
    bool loadingScene = false, playGamePromo = false;
    double clockOffset = 0;
    bool seedFixed = false;
    long seed = 0;
    std::string startScene, look;
    bool startSceneGiven = false;
    int princess = 1;
    bool princessGiven = false, listScenes = false;
    long monkey = -1;  // events; -1: no monkey
    uint64_t monkeySeed = 0;
    bool monkeySeeded = false, restartOnQuit = false;
    std::string monkeyScript;
    double hangSeconds = 20;
    long crashAt = 0, hangAt = 0;  // for testing the reports: fault before this event
    LayoutRun layout;
};

// Fills `o` from the command line. Returns "" when the options are fine,
// else the reason ("--size: needs WxH, like 576x768").
std::string parseOptions(int argc, const char* const* argv, Options& o);

// The --help text.
std::string usage();

}  // namespace desktop
