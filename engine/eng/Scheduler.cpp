// Per-frame updates and timers. Entries live behind stable pointers so that a
// callback may schedule or unschedule anything (itself included) while the
// tick runs: removals are marked and swept after the tick, and entries added
// during a tick wait for the next one.
#include "eng/Scheduler.h"
#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_set>

namespace eng {

namespace {
// Used in update(): a timer due at 0.1 s fires once about 0.0999 s have summed up, instead of
// slipping a whole frame.
constexpr double kTimeTolerance = 1e-4;  // against float drift in summed frame times
}

struct Scheduler::Impl {
    struct Update {
        Object* target;
        int priority;
        // Breaks ties between equal priorities, so those updates run in the order they were
        // scheduled.
        unsigned long seq;
        std::function<void(float)> fn;
        // The tick number at creation. update() raises the counter before its loops, so only an
        // entry made during the running tick matches it and is skipped.
        unsigned long serial;
        bool paused = false, removed = false;
    };
    struct Timer {
        Object* target;
        std::string key;
        std::function<void(float)> fn;
        double interval, delay;
        unsigned repeat;
        unsigned fired = 0;
        // elapsed drives the firing and may carry a remainder over; sinceLast restarts from zero
        // at each call and is what the callback receives.
        double elapsed = 0, sinceLast = 0;
        unsigned long serial;
        bool paused = false, removed = false;
    };

    std::vector<std::unique_ptr<Update>> updates;  // sorted by (priority, seq) outside ticks
    std::vector<std::unique_ptr<Timer>> timers;
    // Remembers the pause apart from the entries, so that whatever is scheduled later for a paused
    // target starts out paused too.
    std::unordered_set<Object*> pausedTargets;
    unsigned long serial = 0, seq = 0;
    bool ticking = false, addedDuringTick = false, removedDuringTick = false;

    bool isPaused(Object* t) const { return t && pausedTargets.count(t) != 0; }

    void sweep() {
        // Destroying a callback can release captured objects whose
        // destructors unschedule; move the dead out before they die.
        std::vector<std::unique_ptr<Update>> du;
        std::vector<std::unique_ptr<Timer>> dt;
        for (auto& u : updates)
            if (u->removed) du.push_back(std::move(u));
        // The moved-out slots are null now. std::remove keeps the order of the rest, so a sorted
        // list stays sorted.
        updates.erase(std::remove(updates.begin(), updates.end(), nullptr), updates.end());
        for (auto& t : timers)
            if (t->removed) dt.push_back(std::move(t));
        timers.erase(std::remove(timers.begin(), timers.end(), nullptr), timers.end());
    }

    // seq differs for every entry, so the unstable std::sort still gives one definite order: (0,
    // 3), (0, 7), (1, 1).
    void sortUpdates() {
        std::sort(updates.begin(), updates.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->seq < b->seq;
        });
    }

    void markRemovedUpdate(Object* target) {
        for (auto& u : updates)
            if (!u->removed && u->target == target) u->removed = true;
    }
    void markRemovedTimer(Object* target, const std::string& key) {
        for (auto& t : timers)
            if (!t->removed && t->target == target && t->key == key) t->removed = true;
    }
    // During a tick an entry must outlive its own callback, which may be the one asking for the
    // removal, so only a flag is set.
    void afterChange() {
        if (ticking) removedDuringTick = true;
        else sweep();
    }
};

Scheduler::Scheduler() : impl_(new Impl) {}
Scheduler::~Scheduler() { delete impl_; }

// A target has at most one update: a second call replaces the first, and with it the priority. An
// empty fn returns early and leaves the existing one in place.
void Scheduler::scheduleUpdate(Object* target, int priority, std::function<void(float)> fn) {
    if (!fn) return;
    impl_->markRemovedUpdate(target);
    auto u = std::make_unique<Impl::Update>();
    u->target = target;
    u->priority = priority;
    u->seq = ++impl_->seq;
    u->fn = std::move(fn);
    u->serial = impl_->serial;
    u->paused = impl_->isPaused(target);
    if (impl_->ticking) {
        // Appended unsorted; sorted once the tick is over.
        impl_->updates.push_back(std::move(u));
        impl_->addedDuringTick = true;
        impl_->removedDuringTick = true;
    } else {
        // Sweeping can run destructors that change the list, so it comes before the insert
        // position is looked up.
        impl_->sweep();
        // Lands behind equal priorities, matching the seq order: a new 0 among 0, 0, 5 goes to
        // index 2.
        auto pos = std::upper_bound(impl_->updates.begin(), impl_->updates.end(), priority,
                                    [](int p, const auto& e) { return p < e->priority; });
        impl_->updates.insert(pos, std::move(u));
    }
}

void Scheduler::unscheduleUpdate(Object* target) {
    impl_->markRemovedUpdate(target);
    impl_->afterChange();
}

void Scheduler::schedule(Object* target, const std::string& key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay) {
    if (!fn) return;
    impl_->markRemovedTimer(target, key);
    auto t = std::make_unique<Impl::Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval > 0 ? interval : 0;
    t->delay = delay > 0 ? delay : 0;
    t->repeat = repeat;
    t->serial = impl_->serial;
    t->paused = impl_->isPaused(target);
    impl_->timers.push_back(std::move(t));
    impl_->afterChange();
}

// With repeat 0 the first call is also the last. A delay of 0 means the next tick.
void Scheduler::scheduleOnce(Object* target, const std::string& key, std::function<void(float)> fn, float delay) {
    schedule(target, key, std::move(fn), 0, 0, delay);
}

void Scheduler::unschedule(Object* target, const std::string& key) {
    impl_->markRemovedTimer(target, key);
    impl_->afterChange();
}

bool Scheduler::isScheduled(Object* target, const std::string& key) const {
    for (auto& t : impl_->timers)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Object* target) {
    impl_->markRemovedUpdate(target);
    for (auto& t : impl_->timers)
        if (t->target == target) t->removed = true;
    // Forgets the pause as well, so anything scheduled for this target afterwards runs.
    impl_->pausedTargets.erase(target);
    impl_->afterChange();
}

void Scheduler::unscheduleAll() {
    // Entries without a target belong to the engine itself (the action
    // manager's slot) and survive.
    for (auto& u : impl_->updates)
        if (u->target) u->removed = true;
    for (auto& t : impl_->timers)
        if (t->target) t->removed = true;
    impl_->pausedTargets.clear();
    impl_->afterChange();
}

// Paused timers gain no elapsed time and go on from where they stood when resumed. Called from a
// callback, this already holds for entries the tick has yet to reach.
void Scheduler::pauseTarget(Object* target) {
    if (!target) return;
    impl_->pausedTargets.insert(target);
    for (auto& u : impl_->updates)
        if (u->target == target) u->paused = true;
    for (auto& t : impl_->timers)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(Object* target) {
    if (!target) return;
    impl_->pausedTargets.erase(target);
    for (auto& u : impl_->updates)
        if (u->target == target) u->paused = false;
    for (auto& t : impl_->timers)
        if (t->target == target) t->paused = false;
}

bool Scheduler::isTargetPaused(Object* target) const { return impl_->isPaused(target); }

void Scheduler::update(float dt) {
    Impl& m = *impl_;
    if (m.ticking) return;  // a nested tick would run callbacks twice
    m.ticking = true;
    unsigned long serial = ++m.serial;

    // Indexed, with the size read anew each round, because a callback may append and reallocate
    // the vector.
    for (size_t i = 0; i < m.updates.size(); ++i) {
        Impl::Update* u = m.updates[i].get();
        if (u->removed || u->paused || u->serial == serial) continue;
        u->fn(dt);
    }

    for (size_t i = 0; i < m.timers.size(); ++i) {
        Impl::Timer* t = m.timers[i].get();
        if (t->removed || t->paused || t->serial == serial) continue;
        t->elapsed += dt;
        t->sinceLast += dt;
        // The delay replaces the interval for the first call only: delay 5 and interval 2 fire at
        // 5, 7, 9; without a delay the first call comes after one interval.
        double due = (t->fired == 0 && t->delay > 0) ? t->delay : t->interval;
        if (t->elapsed + kTimeTolerance < due) continue;
        t->elapsed -= due;
        // A remainder within one interval is carried over to keep the rate: 1.2 s against 1 s
        // leaves 0.2. A tick of 0.25 s against 0.1 s leaves 0.15, which is dropped, so fn runs
        // once and receives 0.25.
        if (t->elapsed < 0 || t->elapsed > t->interval) t->elapsed = 0;  // no bursts of catch-up calls
        ++t->fired;
        // repeat 2 gives three calls. Marked before the last call, so isScheduled() is already
        // false inside it, and a new schedule under the same key is a separate entry that survives
        // the sweep.
        if (t->repeat != kRepeatForever && t->fired > t->repeat) {
            t->removed = true;
            m.removedDuringTick = true;
        }
        float since = static_cast<float>(t->sinceLast);
        t->sinceLast = 0;
        t->fn(since);
    }

    // Cleared before the sweep, so that destructors which unschedule there sweep at once;
    // otherwise they would only set a flag that is reset below.
    m.ticking = false;
    if (m.removedDuringTick || m.addedDuringTick) {
        m.sweep();
        if (m.addedDuringTick) m.sortUpdates();
        m.removedDuringTick = m.addedDuringTick = false;
    }
}

}  // namespace eng
