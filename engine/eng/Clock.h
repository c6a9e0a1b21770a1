// Time of day for the game, with an offset testers and scripts can move
// (a day's return without waiting a day).
#pragma once
#include <cstdint>

namespace eng {

struct TimeOfDay {
    int64_t sec = 0;
    int64_t usec = 0;
};

class Clock {
public:
    static TimeOfDay now();  // system time plus the offset
    static int64_t nowMillis();
    static void setOffsetSeconds(double s);
    static void addOffsetSeconds(double s);
    static double offsetSeconds();
};

}  // namespace eng
