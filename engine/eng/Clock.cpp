// Time of day with a movable offset, so a day's return can be tested and
// scripted without waiting a day.
#include "eng/Clock.h"

#include <atomic>
#include <cmath>
#include <sys/time.h>

namespace eng {

namespace {
// Microseconds; integral so that now() never suffers double rounding on
// large epoch values.
std::atomic<int64_t> g_offsetUsec{0};

int64_t toUsec(double s) {
    if (!std::isfinite(s)) return 0;
    // Keep the sum with the epoch far from overflow (about 292 000 years).
    const double limit = 9.0e12;
    if (s > limit) s = limit;
    if (s < -limit) s = -limit;
    return static_cast<int64_t>(std::llround(s * 1e6));
}
}  // namespace

TimeOfDay Clock::now() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    int64_t total = static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec + g_offsetUsec.load();
    TimeOfDay t;
    t.sec = total / 1000000;
    t.usec = total % 1000000;
    if (t.usec < 0) {  // floor, so usec stays in [0, 1e6) before the epoch too
        t.usec += 1000000;
        t.sec -= 1;
    }
    return t;
}

int64_t Clock::nowMillis() {
    TimeOfDay t = now();
    return t.sec * 1000 + t.usec / 1000;
}

void Clock::setOffsetSeconds(double s) { g_offsetUsec.store(toUsec(s)); }

void Clock::addOffsetSeconds(double s) { g_offsetUsec.fetch_add(toUsec(s)); }

double Clock::offsetSeconds() { return static_cast<double>(g_offsetUsec.load()) / 1e6; }

}  // namespace eng
