// What the benchmarks share: one headless platform per process over a fresh
// writable folder (removed, with the platform shut down, when the program
// ends), the game's own launch where a benchmark measures the game as a
// phone starts it, and a main that keeps the game's log out of the report.
#pragma once
#include <string>

namespace bench {

struct Headless {
    int width = 768;
    int height = 1024;
    // Pictures looked up under Images/ as the scenes name them.
    bool imagesFolder = true;
    // Design points are window pixels (the scenes built without a launch).
    bool unitScale = true;
};

// Starts the platform the first time; later calls change nothing. The
// writable folder, ending in '/'.
const std::string& startHeadless(const Headless& how = Headless());

// startHeadless() at the design size, with princess PRINCESS (1 to 3)
// chosen, as the salon scenes' benchmarks build them without the menus.
void startWithPrincess(int princess);

// The game's launch through its renderer entry, as the phone makes it;
// false (nothing done) when the library has no such entry.
bool launchGame(int width, int height);

// Google Benchmark's main with the game's log kept quiet.
int runBenchmarks(int argc, char** argv);

}  // namespace bench
