// The concrete actions: moves, scales, rotations, jumps, fades, blink, delay,
// sequence, spawn, repeats and the instant ones.
#include <algorithm>
#include <cmath>
#include "eng/Actions.h"
#include "eng/Node.h"

namespace eng {

namespace {
// Builds the concrete actions, each made by a create() that returns an autoreleased object. Simple
// actions read the node's state when they start and then write values computed from that start and
// the fraction t, so frame rounding does not add up. Composite actions drive their children
// themselves: they start them, split the time among them and stop them, and they check for a lost
// target because a child may stop the whole composite from inside its step. Clones are built from
// the creation parameters, so they carry no progress or target.
constexpr double kTimeTolerance = 1e-4;

// The caller owns nothing: whoever wants to keep the action past the autorelease must retain it,
// as the action manager does.
template <class T>
T* make() {
    T* a = new T();
    a->autorelease();
    return a;
}

// The cast is unchecked, so each clone() must return the same kind of action as the one it is
// called on.
template <class T>
T* cloneOf(const T* a) {
    return static_cast<T*>(a->clone());
}

// Time of a child: its duration, 0 for anything without one.
double durationOf(const FiniteTimeAction* a) { return a ? a->getDuration() : 0; }

// Lets callers write optional steps as null entries in a braced list.
std::vector<FiniteTimeAction*> nonNull(std::initializer_list<FiniteTimeAction*> l) {
    std::vector<FiniteTimeAction*> v;
    for (auto* a : l)
        if (a) v.push_back(a);
    return v;
}
}  // namespace

// --- moves ---------------------------------------------------------------

MoveTo* MoveTo::create(float duration, Vec2 to) {
    auto* a = make<MoveTo>();
    a->initWithDuration(duration);
    a->to_ = to;
    return a;
}
void MoveTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    // Read at the start rather than at creation, so a move placed later in a sequence begins where
    // the node then is.
    from_ = t->getPosition();
}
void MoveTo::update(float t) {
    if (!target_) return;
    // Exactly the destination at the end; ease curves may overshoot past 1.
    target_->setPosition(t == 1 ? to_ : from_ + (to_ - from_) * t);
}
Action* MoveTo::clone() const { return create(duration_, to_); }

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = make<MoveBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}
void MoveBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getPosition();
}
void MoveBy::update(float t) {
    // The position is computed from the start, not added to the current one: from (10, 0) with a
    // delta of (40, 0), t = 0.25 gives (20, 0). Changes made to the position by others meanwhile
    // are overwritten.
    if (target_) target_->setPosition(from_ + delta_ * t);
}
Action* MoveBy::clone() const { return create(duration_, delta_); }
Action* MoveBy::reverse() const { return create(duration_, -delta_); }

// --- scales --------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = make<ScaleTo>();
    a->initWithDuration(duration);
    a->toX_ = sx;
    a->toY_ = sy;
    return a;
}
void ScaleTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    // The end value is set directly, since from + (to - from) can miss it by a rounding error.
    if (t == 1) {
        target_->setScaleX(toX_);
        target_->setScaleY(toY_);
        return;
    }
    target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}
Action* ScaleTo::clone() const { return create(duration_, toX_, toY_); }

ScaleBy* ScaleBy::create(float duration, float s) { return create(duration, s, s); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = make<ScaleBy>();
    a->initWithDuration(duration);
    a->byX_ = sx;
    a->byY_ = sy;
    return a;
}
void ScaleBy::startWithTarget(Node* t) {
    // The base call must come first because it reads the current scale. The factors then become an
    // absolute goal: a scale of 0.5 with a factor of 3 ends at 1.5.
    ScaleTo::startWithTarget(t);
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}
// Copies the factors, not toX_ and toY_, which depend on the node it was started on.
Action* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
Action* ScaleBy::reverse() const {
    // A zero factor cannot be undone; the reverse then keeps the scale.
    float rx = byX_ != 0 ? 1 / byX_ : 1, ry = byY_ != 0 ? 1 / byY_ : 1;
    return create(duration_, rx, ry);
}

// --- rotations -----------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = make<RotateTo>();
    a->initWithDuration(duration);
    a->to_ = angle;
    return a;
}
void RotateTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getRotation();
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node turns on to 370, the same direction as 10. Its rotation therefore need not end on
    // the number asked for.
    diff_ = std::fmod(to_ - from_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(from_ + diff_ * t);
}
Action* RotateTo::clone() const { return create(duration_, to_); }

RotateBy* RotateBy::create(float duration, float delta) {
    auto* a = make<RotateBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}
void RotateBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getRotation();
}
void RotateBy::update(float t) {
    // The delta is not reduced to one turn, so 720 spins the node twice.
    if (target_) target_->setRotation(from_ + delta_ * t);
}
Action* RotateBy::clone() const { return create(duration_, delta_); }
Action* RotateBy::reverse() const { return create(duration_, -delta_); }

// --- jumps ---------------------------------------------------------------

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    auto* a = make<JumpBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    // At least one jump, so that the parabola always has a share of the time.
    a->jumps_ = jumps > 0 ? jumps : 1;
    return a;
}
void JumpBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // Each jump is a parabola of the given height over its share of time.
    float frac = std::fmod(t * jumps_, 1.0f);
    // At t = 1 the remainder is already 0. For an eased t beyond 1 this keeps the node on the
    // straight line instead of beginning another jump.
    if (t >= 1) frac = 0;
    // The factor 4 makes the peak equal height_: with two jumps, t = 0.25 gives frac = 0.5 and y =
    // height_ * 4 * 0.5 * 0.5.
    float y = height_ * 4 * frac * (1 - frac);
    target_->setPosition(from_ + Vec2(delta_.x * t, delta_.y * t + y));
}
Action* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the path is reversed; the height keeps its sign, so the way back jumps to the same side.
Action* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, Vec2 to, float height, int jumps) {
    auto* a = make<JumpTo>();
    a->initWithDuration(duration);
    a->to_ = to;
    a->height_ = height;
    a->jumps_ = jumps > 0 ? jumps : 1;
    return a;
}
void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    // Needs from_, which the base call has just recorded. From here on the jump runs as a JumpBy
    // over the distance found.
    delta_ = to_ - from_;
}
Action* JumpTo::clone() const { return create(duration_, to_, height_, jumps_); }

// --- fades ---------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = make<FadeTo>();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return a;
}
void FadeTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    // Clamped because the result goes into 8 bits: fading from 200 to 255 with t = 1.1 would give
    // 261 after rounding, which wraps to 5.
    float v = from_ + (static_cast<float>(to_) - from_) * std::clamp(t, 0.0f, 1.0f);
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}
Action* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration) {
    auto* a = make<FadeIn>();
    a->initWithDuration(duration);
    a->to_ = 255;
    return a;
}
Action* FadeIn::clone() const { return create(duration_); }
// The reverse ends at opacity 0, not at the opacity the node had before fading in.
Action* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = make<FadeOut>();
    a->initWithDuration(duration);
    a->to_ = 0;
    return a;
}
Action* FadeOut::clone() const { return create(duration_); }
Action* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- blink, delay --------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    auto* a = make<Blink>();
    a->initWithDuration(duration);
    // At least 1, because update() divides by it.
    a->times_ = times > 0 ? times : 1;
    return a;
}
void Blink::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    originalVisible_ = t->isVisible();
}
void Blink::update(float t) {
    // On the last step the action already counts as done, so visibility is left for stop() to
    // restore.
    if (!target_ || isDone()) return;
    float slice = 1.0f / times_;
    float m = std::fmod(t, slice);
    // Each slice is hidden in its first half and visible in its second. With two blinks a slice is
    // 0.5 long: t = 0.1 hides the node, t = 0.3 shows it.
    target_->setVisible(m > slice / 2);
}
void Blink::stop() {
    // Has to happen before the base call, which clears target_. It also restores the node when the
    // blink is cut short.
    if (target_) target_->setVisible(originalVisible_);
    IntervalAction::stop();
}
Action* Blink::clone() const { return create(duration_, times_); }

DelayTime* DelayTime::create(float duration) {
    auto* a = make<DelayTime>();
    a->initWithDuration(duration);
    return a;
}
Action* DelayTime::clone() const { return create(duration_); }
// A delay is its own reverse; returning nullptr would make any sequence that contains one
// irreversible.
Action* DelayTime::reverse() const { return create(duration_); }

// --- sequence ------------------------------------------------------------
//
// The sequence starts each step only when it is reached (so a MoveBy sees
// where the previous step left the node) and hands the time a finished step
// did not need to the next one, in the same frame.

struct Sequence::Impl {
    // Advances the sequence by dt seconds of its own time.
    static void advance(Sequence& s, double dt) {
        // Time still to hand out. With steps of 0.3 s and 0.4 s and dt = 0.5, the first gets 0.3
        // and finishes, the second starts and gets 0.2, and currentElapsed_ ends at 0.2.
        double remaining = dt;
        while (s.current_ < s.actions_.size()) {
            if (!s.target_) return;  // stopped by a step (its node was cleaned up)
            FiniteTimeAction* a = s.actions_[s.current_];
            if (!s.started_) {
                a->startWithTarget(s.target_);
                s.started_ = true;
            }
            double need = durationOf(a) - s.currentElapsed_;
            // Instant steps need 0 s, so they run even when no time is left; several in a row all
            // run in the same frame.
            if (remaining + kTimeTolerance >= need) {
                // The step gets just the time it still needs, so the surplus stays in remaining
                // for the next one.
                a->step(static_cast<float>(std::max(need, 0.0)));
                if (!s.started_) return;  // restarted or stopped from inside
                // Stopping lets the child finish up, such as a Blink restoring visibility, before
                // the next step reads the node's state.
                a->stop();
                remaining = std::max(remaining - std::max(need, 0.0), 0.0);
                ++s.current_;
                s.currentElapsed_ = 0;
                s.started_ = false;
            } else {
                a->step(static_cast<float>(remaining));
                s.currentElapsed_ += remaining;
                return;
            }
        }
    }
};

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) { return create(nonNull(actions)); }

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = make<Sequence>();
    double total = 0;
    for (auto* a : actions) {
        if (!a) continue;
        s->actions_.emplace_back(a);
        // Instant actions add nothing. An empty list gives a duration of 0 and a sequence that is
        // done on its first step.
        total += durationOf(a);
    }
    s->initWithDuration(static_cast<float>(total));
    return s;
}

void Sequence::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    current_ = 0;
    currentElapsed_ = 0;
    started_ = false;
}

void Sequence::stop() {
    // Only the current step can be running: earlier ones were stopped as they finished and later
    // ones have not started.
    if (started_ && current_ < actions_.size()) actions_[current_]->stop();
    started_ = false;
    IntervalAction::stop();
}

void Sequence::step(float dt) {
    if (done_ || !target_) return;
    elapsed_ += dt;
    // Passes seconds on rather than a fraction, so rounding through the total duration cannot
    // shift the steps.
    Impl::advance(*this, dt);
    if (current_ >= actions_.size()) done_ = true;
}

void Sequence::update(float t) {
    // Driven by time fractions (from an ease or a spawn): only forward.
    if (done_ || !target_) return;
    // Turns the fraction into seconds and advances by the difference from what has already been
    // played. With a duration of 2 s, t = 0.25 and then 0.75 give goals of 0.5 and 1.5, so the
    // second call advances by 1 s. A smaller t than before changes nothing.
    double goal = static_cast<double>(std::clamp(t, 0.0f, 1.0f)) * duration_;
    // Slightly past the end, so that rounding in the summed durations cannot leave the last step
    // unfinished.
    if (t >= 1) goal = duration_ + kTimeTolerance;
    if (goal > elapsed_ || t >= 1) {
        Impl::advance(*this, goal - elapsed_);
        elapsed_ = std::max(elapsed_, goal);
    }
    if (current_ >= actions_.size()) done_ = true;
}

Action* Sequence::clone() const {
    std::vector<FiniteTimeAction*> v;
    // Children hold their own progress and target, so the copy needs its own instead of sharing
    // these.
    for (auto& a : actions_) v.push_back(cloneOf(a.get()));
    return create(v);
}

Action* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> v;
    // Walked backwards: a MoveBy followed by a FadeIn becomes a FadeOut followed by the opposite
    // MoveBy.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto* r = static_cast<FiniteTimeAction*>((*it)->reverse());
        // One irreversible step makes the whole sequence irreversible, rather than giving a
        // reverse with a gap in it.
        if (!r) return nullptr;
        v.push_back(r);
    }
    return create(v);
}

// --- spawn ---------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) { return create(nonNull(actions)); }

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = make<Spawn>();
    float longest = 0;
    for (auto* a : actions) {
        if (!a) continue;
        s->actions_.emplace_back(a);
        // The spawn lasts as long as its longest child; shorter ones finish earlier and wait.
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return s;
}

void Spawn::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    // All children start from the same node state. Two that both write the position, such as a
    // MoveBy and a JumpBy, do not add up: the later one in the list overwrites the earlier.
    for (auto& a : actions_) a->startWithTarget(t);
}

void Spawn::stop() {
    for (auto& a : actions_)
        if (a->getTarget()) a->stop();
    IntervalAction::stop();
}

void Spawn::step(float dt) {
    if (done_ || !target_) return;
    elapsed_ += dt;
    bool all = true;
    for (auto& a : actions_) {
        // The previous child may have stopped the spawn, for instance by removing the node, and
        // the rest must not run then.
        if (!target_) return;
        // Each child gets the full dt and keeps its own clock, so the spawn ends when all report
        // done, whatever its own duration says.
        if (!a->isDone()) a->step(dt);
        if (a->isDone()) {
            // The target check keeps a finished child from being stopped again on every later
            // frame.
            if (a->getTarget()) a->stop();
        } else {
            all = false;
        }
    }
    done_ = all;
}

void Spawn::update(float t) {
    if (!target_) return;
    for (auto& a : actions_) {
        if (!target_) return;
        float d = a->getDuration();
        // Converts the spawn's fraction into the child's own. In a 2 s spawn, t = 0.1 is 0.2 s,
        // which is 0.4 of a 0.5 s child; from t = 0.25 on that child stays at 1.
        float local = d > 0 ? std::min(1.0f, t * duration_ / d) : 1.0f;
        a->update(local);
    }
}

Action* Spawn::clone() const {
    std::vector<FiniteTimeAction*> v;
    for (auto& a : actions_) v.push_back(cloneOf(a.get()));
    return create(v);
}

Action* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> v;
    // The order of the list is kept, since the children run side by side; as in a sequence, one
    // irreversible child gives nullptr.
    for (auto& a : actions_) {
        auto* r = static_cast<FiniteTimeAction*>(a->reverse());
        if (!r) return nullptr;
        v.push_back(r);
    }
    return create(v);
}

// --- repeats -------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = make<Repeat>();
    r->inner_ = action;
    r->times_ = times;
    // A null action counts as 0 s, and isDone() then reports true from the start.
    r->initWithDuration(static_cast<float>(durationOf(action) * times));
    return r;
}

void Repeat::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    total_ = 0;
    innerElapsed_ = 0;
    // The inner action is started in advance(), anew for each run, so a repeated MoveBy goes on
    // from where the last run ended.
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_ && inner_) inner_->stop();
    innerStarted_ = false;
    IntervalAction::stop();
}

// Counts finished runs instead of using done_, so zero repeats are done before any step.
bool Repeat::isDone() const { return !inner_ || total_ >= times_; }

void Repeat::advance(double dt) {
    // Surplus time flows into the next run: an inner action of 0.2 s with dt = 0.5 completes two
    // runs and is 0.1 s into the third. One of zero length makes all its remaining runs in a
    // single call, and times_ bounds the loop.
    double remaining = dt;
    double d = durationOf(inner_);
    while (total_ < times_ && inner_) {
        if (!target_) return;
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double need = d - innerElapsed_;
        if (remaining + kTimeTolerance >= need) {
            inner_->step(static_cast<float>(std::max(need, 0.0)));
            // The flag was cleared from inside the step, so the repeat was stopped or restarted;
            // counting this run would spoil the reset state.
            if (!innerStarted_) return;
            inner_->stop();
            ++total_;
            innerElapsed_ = 0;
            innerStarted_ = false;
            remaining = std::max(remaining - std::max(need, 0.0), 0.0);
        } else {
            inner_->step(static_cast<float>(remaining));
            innerElapsed_ += remaining;
            return;
        }
    }
}

void Repeat::step(float dt) {
    if (isDone() || !target_) return;
    elapsed_ += dt;
    advance(dt);
}

void Repeat::update(float t) {
    if (isDone() || !target_) return;
    double goal = static_cast<double>(std::clamp(t, 0.0f, 1.0f)) * duration_;
    // Goes past the end by the tolerance so that the last run completes despite rounding.
    if (t >= 1) goal = duration_ + kTimeTolerance;
    if (goal > elapsed_) {
        advance(goal - elapsed_);
        elapsed_ = goal;
    }
}

Action* Repeat::clone() const { return create(inner_ ? cloneOf(inner_.get()) : nullptr, times_); }

Action* Repeat::reverse() const {
    auto* r = inner_ ? static_cast<FiniteTimeAction*>(inner_->reverse()) : nullptr;
    // The count stays the same; only the inner action is turned round.
    return r ? create(r, times_) : nullptr;
}

RepeatForever* RepeatForever::create(IntervalAction* action) {
    auto* r = make<RepeatForever>();
    r->inner_ = action;
    return r;
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    innerElapsed_ = 0;
    // Started at once, unlike in Repeat, so step() can assume that the inner action is already
    // running.
    if (inner_) inner_->startWithTarget(t);
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    // An inner action of 0.25 s with dt = 0.6 finishes twice and is left 0.1 s into its third run.
    // At most 1000 runs are made in one call; time left after that is dropped.
    double remaining = dt;
    double d = inner_->getDuration();
    // A zero-length inner action runs once per frame rather than for ever
    // within one frame.
    for (int guard = 0; guard < 1000; ++guard) {
        double need = d - innerElapsed_;
        if (remaining + kTimeTolerance >= need) {
            inner_->step(static_cast<float>(std::max(need, 0.0)));
            // The step may have stopped this action, which has then stopped the inner one as well,
            // so it must not be restarted.
            if (!target_) return;
            // Stop comes before the restart so that a Blink puts the visibility back before its
            // next start records it.
            inner_->stop();
            remaining = std::max(remaining - std::max(need, 0.0), 0.0);
            innerElapsed_ = 0;
            // Restarted even when no time is left, so the inner action is always ready for the
            // next frame.
            inner_->startWithTarget(target_);
            if (d <= 0 || remaining <= 0) return;
        } else {
            inner_->step(static_cast<float>(remaining));
            innerElapsed_ += remaining;
            return;
        }
    }
}

Action* RepeatForever::clone() const { return create(inner_ ? cloneOf(inner_.get()) : nullptr); }

Action* RepeatForever::reverse() const {
    // The cast expects an interval action to reverse into another interval action.
    auto* r = inner_ ? static_cast<IntervalAction*>(inner_->reverse()) : nullptr;
    return r ? create(r) : nullptr;
}

// --- instant actions -----------------------------------------------------

CallFunc* CallFunc::create(VoidCallback fn) {
    auto* a = make<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
void CallFunc::update(float) {
    if (fn_) fn_();
}
Action* CallFunc::clone() const { return create(fn_); }

CallFuncN* CallFuncN::create(NodeCallback fn) {
    auto* a = make<CallFuncN>();
    a->fn_ = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    // The node is passed at call time, so a clone run on another node hands that one to the
    // callback.
    if (fn_ && target_) fn_(target_);
}
Action* CallFuncN::clone() const { return create(fn_); }

Show* Show::create() { return make<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Action* Show::clone() const { return create(); }
// The opposite is fixed, not remembered: reversing a Show hides the node even if it was visible
// before the Show ran.
Action* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Action* Hide::clone() const { return create(); }
Action* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = make<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}
void RemoveSelf::update(float) {
    // The action manager holds its own reference to a node with actions, so the node outlives this
    // call even when its parent held the only other one.
    if (target_) target_->removeFromParent(cleanup_);
}
Action* RemoveSelf::clone() const { return create(cleanup_); }

}  // namespace eng
