/*
 * Hands one seed to both generators and keeps a process-wide override that launchSeed() prefers to
 * the clock; fixing a seed draws nothing until it is passed to seed().
 */
#include "eng/Random.h"
#include <cstdlib>
#include <ctime>
#include "eng/Particles.h"

namespace eng {

namespace {
bool fixed = false;
long fixedSeed = 0;
}  // namespace

void Random::seed(long seed) {
    srand48(seed);
    ParticleSystem::seedRandom(static_cast<unsigned>(seed));
}

void Random::fixSeed(long seed) {
    fixed = true;
    fixedSeed = seed;
}

void Random::unfixSeed() { fixed = false; }

bool Random::isSeedFixed() { return fixed; }

long Random::launchSeed() { return fixed ? fixedSeed : static_cast<long>(std::time(nullptr)); }

}  // namespace eng
