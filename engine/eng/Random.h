// One seed for every generator the game and the engine draw from (the C
// library's 48-bit generator and the particles'), so that a host can fix it
// and a scripted run replays the same drops, bubbles and particles.
#pragma once

namespace eng {

class Random {
public:
    // Seeds every generator at once.
    static void seed(long seed);

    // A host's fixed seed, taken by launch in place of the clock's.
    static void fixSeed(long seed);
    static void unfixSeed();
    static bool isSeedFixed();
    // What launch seeds with: the fixed seed, or else the current time in
    // whole seconds.
    static long launchSeed();
};

}  // namespace eng
