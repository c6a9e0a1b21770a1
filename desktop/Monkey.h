// The host's monkey: seeded random play, weighted the way a small child
// plays (mostly touches on something the scene shows), made one event at a
// time as script commands so that a run can be written out and replayed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "desktop/Script.h"
#include "eng/Types.h"

namespace desktop {

// The monkey's own generator, apart from the game's, so that the game's
// random numbers and the monkey's events each depend on one seed only.
class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed = 1);
    uint64_t next();
    // Whole number in [lo, hi].
    long between(long lo, long hi);
    double unit();  // [0, 1)
    bool chance(double p) { return unit() < p; }

    // The whole state, so a launch that follows a quit goes on with the
    // same stream.
    uint64_t state[4];
};

// Something on screen worth touching, in window points.
struct MonkeyTarget {
    eng::Rect box;
    bool button = false;  // a menu item that takes touches
};

// What the running scene shows: enabled menu items and the sprites that are
// not backdrops, clipped to the window.
std::vector<MonkeyTarget> findTargets();

class Monkey {
public:
    explicit Monkey(uint64_t seed) : rng_(seed) {}
    MonkeyRandom& random() { return rng_; }

    // The commands of one event (the event's own actions and the pause
    // after it), aimed at the targets given.
    std::vector<script::Command> nextEvent(const std::vector<MonkeyTarget>& targets, eng::Size window);

private:
    script::ScriptPoint pick(const std::vector<MonkeyTarget>& targets, eng::Size window, bool onTarget);
    script::ScriptPoint anywhere();
    MonkeyRandom rng_;
};

// The script line of a command (the forms the monkey makes), without its
// line break.
std::string formatCommand(const script::Command& c);

}  // namespace desktop
