// Launches of the game in child processes, so that a quit of the game, a
// crash or a hang ends one launch and the run goes on with a fresh one, as
// a phone would start the app again. The state that carries a run from one
// launch to the next lives in memory shared with the host.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace desktop {

// Exit codes of one launch.
constexpr int kLaunchDone = 0;
constexpr int kLaunchGameQuit = 75;  // the game ended itself: start it again

struct RunState {
    std::atomic<uint64_t> frames{0};  // drawn by the launch in progress: the heartbeat
    std::atomic<long> event{0};       // the event (or script command) in play, from 1
    long eventsMade = 0;              // monkey events made, over all launches
    uint64_t rng[4] = {0, 0, 0, 0};   // the monkey's generator after the last event made
    bool rngSet = false;
    size_t commandsStarted = 0;  // script commands begun, over all launches
    char carry[8192] = {0};      // commands of the interrupted event not yet begun, as script text
    double longestFrameMs = 0;
    long longestFrameEvent = 0;
    std::atomic<int> sanitizerReports{0};
    std::atomic<int> asserts{0};
    long launchesBegun = 0;
};

struct SuperviseOptions {
    double hangSeconds = 20;
    std::string what = "monkey";  // the word the report lines start with
    uint64_t seed = 0;
    bool seeded = false;     // a monkey run: reports name the seed
    std::string scriptFile;  // where the played events are, for the report
};

struct RunTotals {
    long launches = 0, restarts = 0, crashes = 0, hangs = 0;
};

// The run's state; in shared memory once supervise() has begun.
RunState& runState();

// Runs `launch` in a child process again and again: after a quit of the
// game, a crash or a hang, until a launch finishes (kLaunchDone) or fails
// in a way that another launch would repeat. Returns the exit code of the
// host and fills the totals.
int supervise(const SuperviseOptions& o, const std::function<int()>& launch, RunTotals& totals);

}  // namespace desktop
