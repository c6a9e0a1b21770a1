// Per-frame updates and timed callbacks. The director ticks the scheduler once
// per frame with the frame's delta (exactly 1/60 s headless); nothing runs
// while the director is paused.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "eng/Object.h"

namespace eng {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Called every frame with dt. Lower priority numbers run first; the
    // action manager runs at priority INT_MIN, before everything else.
    void scheduleUpdate(Object* target, int priority, std::function<void(float)> fn);
    void unscheduleUpdate(Object* target);

    // Calls fn every `interval` seconds (0 = every frame) after an initial
    // `delay`, `repeat` extra times after the first call (kRepeatForever for
    // ever). fn receives the time since its previous call. A second schedule
    // with the same (target, key) replaces the first.
    void schedule(Object* target, const std::string& key, std::function<void(float)> fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(Object* target, const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(Object* target, const std::string& key);
    bool isScheduled(Object* target, const std::string& key) const;
    void unscheduleAllForTarget(Object* target);
    void unscheduleAll();

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target) const;

    // Safe against callbacks that schedule or unschedule during the tick.
    void update(float dt);

    struct Impl;
    Scheduler();
    ~Scheduler();

private:
    Impl* impl_;
};

}  // namespace eng
