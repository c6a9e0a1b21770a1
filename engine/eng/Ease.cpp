// Ease curves: back, elastic (with period) and bounce, each in, out and
// in-out. Every curve is pinned to 0 at t = 0 and 1 at t = 1 so an eased
// action ends exactly where the plain one would.
#include <cmath>
#include "eng/Actions.h"

namespace eng {

namespace {
// Sets how far the back curves swing past their ends: with this value EaseBackIn dips to about
// -0.1 near t = 0.42 before it climbs to 1.
constexpr float kBack = 1.70158f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Four parabolas of equal steepness (7.5625 is 2.75 squared) laid end to end. Subtracting the
// middle of a span centres its parabola there, and the added constant makes it touch 1 at the
// span's ends: the second span is 0.5 / 2.75 to either side, which gives 0.25 + 0.75 = 1. At t =
// 0.5 the shifted t is about -0.045 and the result 0.765625.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The elastic curves divide by the period, so zero, negative and NaN values fall back to 0.3.
float periodOr(float p) { return p > 0 ? p : 0.3f; }
}  // namespace

// Takes the inner action's duration, so wrapper and inner action span the same time. A null inner
// action fails here, and the creators turn that into nullptr.
bool EaseAction::initWithAction(IntervalAction* inner) {
    if (!inner) return false;
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

// The inner action is not scheduled on its own: this wrapper starts it on the same target and then
// drives it from update().
void EaseAction::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void EaseAction::stop() {
    // An inner action without a target has nothing to stop, so it is skipped.
    if (inner_ && inner_->getTarget()) inner_->stop();
    IntervalAction::stop();
}

void EaseAction::update(float t) {
    if (!inner_) return;
    // The ends are set by hand because the formulas can miss them slightly: EaseElasticIn with
    // period 0.3 gives about -0.0005 at t = 0.
    float e = t <= 0 ? 0.0f : t >= 1 ? 1.0f : ease(t);
    // Back and elastic curves leave the range 0 to 1 on the way, and the value is passed on
    // unclamped, so the inner action has to cope with progress such as -0.1 or 1.1.
    inner_->update(e);
}

// The creators share one shape; a macro keeps the nine of them in step.
#define ENG_EASE_CREATE(Name, Reverse)                                                            \
    Name* Name::create(IntervalAction* inner) {                                                   \
        auto* e = new Name();                                                                     \
        e->autorelease();                                                                         \
        if (!e->initWithAction(inner)) return nullptr;                                            \
        return e;                                                                                 \
    }                                                                                             \
    Action* Name::clone() const { return create(static_cast<IntervalAction*>(inner_->clone())); } \
    Action* Name::reverse() const {                                                               \
        auto* r = static_cast<IntervalAction*>(inner_->reverse());                                \
        return r ? Reverse::create(r) : nullptr;                                                  \
    }

// As above, with a period. It is checked once in create(), so clone() and reverse() hand on a
// usable value.
#define ENG_EASE_CREATE_PERIOD(Name, Reverse)                                                              \
    Name* Name::create(IntervalAction* inner, float period) {                                              \
        auto* e = new Name();                                                                              \
        e->autorelease();                                                                                  \
        if (!e->initWithAction(inner)) return nullptr;                                                     \
        e->period_ = periodOr(period);                                                                     \
        return e;                                                                                          \
    }                                                                                                      \
    Action* Name::clone() const { return create(static_cast<IntervalAction*>(inner_->clone()), period_); } \
    Action* Name::reverse() const {                                                                        \
        auto* r = static_cast<IntervalAction*>(inner_->reverse());                                         \
        return r ? Reverse::create(r, period_) : nullptr;                                                  \
    }

// The second name is the curve used by reverse(). Played backwards, an "in" curve f becomes 1 -
// f(1 - t), which is its "out" partner; the in-out curves are their own mirror. A new curve must
// be paired by the same rule.
ENG_EASE_CREATE(EaseBackIn, EaseBackOut)
ENG_EASE_CREATE(EaseBackOut, EaseBackIn)
ENG_EASE_CREATE(EaseBackInOut, EaseBackInOut)
ENG_EASE_CREATE(EaseBounceIn, EaseBounceOut)
ENG_EASE_CREATE(EaseBounceOut, EaseBounceIn)
ENG_EASE_CREATE(EaseBounceInOut, EaseBounceInOut)
ENG_EASE_CREATE_PERIOD(EaseElasticIn, EaseElasticOut)
ENG_EASE_CREATE_PERIOD(EaseElasticOut, EaseElasticIn)
ENG_EASE_CREATE_PERIOD(EaseElasticInOut, EaseElasticInOut)
#undef ENG_EASE_CREATE
#undef ENG_EASE_CREATE_PERIOD

float EaseBackIn::ease(float t) const { return t * t * ((kBack + 1) * t - kBack); }

float EaseBackOut::ease(float t) const {
    // Shifts t to -1..0, which makes this the mirror of EaseBackIn: it overshoots to about 1.1 and
    // settles at 1.
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}

float EaseBackInOut::ease(float t) const {
    // Each half is scaled down by 2, which would halve the swing too; the larger constant brings
    // it back to about 0.1.
    const float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    // The second half runs from -1 to 0. Both branches give 0.5 at the middle, so the curve has no
    // jump.
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

float EaseBounceIn::ease(float t) const { return 1 - bounceOut(1 - t); }
float EaseBounceOut::ease(float t) const { return bounceOut(t); }
float EaseBounceInOut::ease(float t) const {
    // Each half is a whole bounce squeezed to half size: t = 0.25 gives (1 - 0.765625) / 2, about
    // 0.117, and t = 0.75 gives about 0.883.
    if (t < 0.5f) return (1 - bounceOut(1 - 2 * t)) * 0.5f;
    return bounceOut(2 * t - 1) * 0.5f + 0.5f;
}

float EaseElasticIn::ease(float t) const {
    // A quarter period of phase puts the sine at -1 when the shifted t is 0, so the curve arrives
    // at exactly the full value there.
    float s = period_ / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period_);
}

float EaseElasticOut::ease(float t) const {
    float s = period_ / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period_) + 1;
}

float EaseElasticInOut::ease(float t) const {
    float s = period_ / 4;
    // Maps t to -1..1: the swing grows up to the middle and dies away after it. Both branches meet
    // at 0.5.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period_);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period_) * 0.5f + 1;
}

}  // namespace eng
