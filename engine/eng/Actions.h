// The concrete actions and ease curves. Every create() hands out an
// autoreleased action; run it with Node::runAction.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>
#include "eng/Action.h"
#include "eng/Callback.h"
#include "eng/Types.h"

namespace eng {

// Declares the timed and instant actions a node can run, the containers that combine them, the
// wrappers that bend their time curve, and the frame list for sprite animation. An action is bound
// to a node by startWithTarget(), which has to come before update(t), where t is progress and not
// seconds. Sequence, Spawn and Repeat override step(dt) as well as update(t), so they can be
// driven by elapsed time or by progress. Containers and wrappers hold their inner actions by Ref.
// Each concrete class overrides clone(), so a copy keeps its own type even when it derives from
// another concrete action.
class Texture;

class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, Vec2 to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    Vec2 from_, to_;
};

// Holds an offset rather than an end point, so it can be reversed without knowing where the node
// stands. MoveTo has no reverse() of its own for want of such an offset.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    Vec2 from_, delta_;
};

class ScaleTo : public IntervalAction {
public:
    // One factor for both axes; the overload below takes them apart.
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    // Both ends start at 1, the neutral scale. ScaleBy inherits these fields and the update() that
    // works on them.
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

// Multiplies the scale; reverse() multiplies by the inverse.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    // ScaleBy has no update() of its own, and the inherited one cannot see byX_ and byY_. The
    // factors therefore act only by way of ScaleTo's from and to fields, for instance from 2 by a
    // factor of 3 to 6.
    void startWithTarget(Node* t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    float byX_ = 1, byY_ = 1;
};

// Degrees, clockwise positive (as Node::setRotation).
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float angle);  // takes the shorter way round
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    // diff_ is kept beside to_ because the shorter way round need not equal to_ - from_: going
    // from 350 to 10 is a turn of +20, not of -340.
    float from_ = 0, to_ = 0, diff_ = 0;
};

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    // A signed turn, used as given: 720 means two full turns here, whereas RotateTo would have
    // nothing to turn for an angle equal to the present one.
    float from_ = 0, delta_ = 0;
};

class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    Vec2 from_, delta_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 to, float height, int jumps);
    // update() is inherited from JumpBy and knows only delta_, so the end point has to be turned
    // into an offset from the node's position before the first update.
    void startWithTarget(Node* t) override;
    Action* clone() const override;

protected:
    Vec2 to_;
};

class FadeTo : public IntervalAction {
public:
    // Opacity is a byte, so the range is 0 to 255 and a larger argument wraps on conversion: 256
    // would arrive as 0.
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    uint8_t from_ = 255, to_ = 255;
};
// Fixes only the end value; starting and updating are FadeTo's. It overrides clone() so that the
// copy is a FadeIn again, with the reverse() declared here.
class FadeIn : public FadeTo {  // to 255
public:
    static FadeIn* create(float duration);
    Action* clone() const override;
    Action* reverse() const override;
};
class FadeOut : public FadeTo {  // to 0
public:
    static FadeOut* create(float duration);
    Action* clone() const override;
    Action* reverse() const override;
};

// Toggles visibility `times` times over the duration; restores it at the end.
class Blink : public IntervalAction {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    // A run can be cut short between two toggles, so stop() is overridden as well as update();
    // originalVisible_ holds the state to go back to.
    void stop() override;
    Action* clone() const override;

protected:
    int times_ = 1;
    bool originalVisible_ = true;
};

// Does nothing but take up time: the empty update() leaves the target alone, and the duration
// alone makes it useful, as a gap between two steps of a Sequence.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    Action* clone() const override;
    Action* reverse() const override;
};

class Sequence : public IntervalAction {
public:
    // nullptr entries are skipped.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // For lists built at run time; the overload above serves lists written out in braces.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    void step(float dt) override;
    Action* clone() const override;
    Action* reverse() const override;
    struct Impl;

protected:
    // The steps in running order. current_ is an index into this vector, so the vector must not be
    // reordered or shortened while the sequence runs.
    std::vector<Ref<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    // A double, because it sums many small float steps and a float sum would drift over a long
    // run.
    double currentElapsed_ = 0;
    bool started_ = false;  // the current step has been started
};

class Spawn : public IntervalAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    void step(float dt) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    // Unlike Sequence there is no current index or elapsed time here: the children share one
    // clock, the spawn's own.
    std::vector<Ref<FiniteTimeAction>> actions_;
};

class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    void step(float dt) override;
    bool isDone() const override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    Ref<FiniteTimeAction> inner_;
    unsigned times_ = 1, total_ = 0;
    // Takes a double although step() receives a float, so that time worked out in double is not
    // rounded on the way in.
    void advance(double dt);
    double innerElapsed_ = 0;
    bool innerStarted_ = false;
};

// Derives from Action directly, not from IntervalAction, since it has no finite duration. For that
// reason it cannot be passed to Sequence, Spawn or Repeat, which take FiniteTimeAction pointers.
// isDone() is constantly false, so the action ends only when it is stopped from outside.
class RepeatForever : public Action {
public:
    static RepeatForever* create(IntervalAction* action);
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;
    Action* reverse() const override;
    IntervalAction* getInner() const { return inner_; }

protected:
    Ref<IntervalAction> inner_;
    double innerElapsed_ = 0;
};

// Has no reverse() of its own, since a callback has no known opposite; Show and Hide below do
// override it.
class CallFunc : public InstantAction {
public:
    static CallFunc* create(VoidCallback fn);
    void update(float t) override;
    Action* clone() const override;

protected:
    VoidCallback fn_;
};

// Calls fn with the action's target node.
class CallFuncN : public InstantAction {
public:
    static CallFuncN* create(NodeCallback fn);
    void update(float t) override;
    Action* clone() const override;

protected:
    NodeCallback fn_;
};

class Show : public InstantAction {
public:
    static Show* create();
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;
};
class Hide : public InstantAction {
public:
    static Hide* create();
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;
};

// Removes the target from its parent (with clean-up by default).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    Action* clone() const override;

protected:
    // Kept as a field so that clone() can pass on the choice made at creation.
    bool cleanup_ = true;
};

// A frame animation: textures shown in turn, `delay` seconds each.
class Animation : public Object {
public:
    static Animation* create();
    // Frames from image files through the texture cache; missing files are
    // logged and skipped.
    static Animation* createWithFiles(const std::vector<std::string>& files, float delay);
    void addFrame(Texture* texture);
    void addFrameWithFile(const std::string& path);
    // Set this, the loops and the frames before Animate::create(), which reads the total duration
    // once. A later change does not alter the length of an Animate already made.
    void setDelayPerUnit(float d) { delay_ = d; }
    float getDelayPerUnit() const { return delay_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    void setLoops(unsigned n) { loops_ = n; }  // plays the frames n times in one Animate
    unsigned getLoops() const { return loops_; }
    // A reference to the live list, not a copy; adding a frame may reallocate it and invalidate
    // iterators.
    const std::vector<Ref<Texture>>& frames() const { return frames_; }
    // For example 4 frames at 0.1 s played in 2 loops last 0.8 s. Without frames the result is 0.
    float totalDuration() const { return delay_ * frames_.size() * loops_; }

private:
    std::vector<Ref<Texture>> frames_;
    float delay_ = 0.1f;
    bool restore_ = false;
    unsigned loops_ = 1;
};

// Runs an Animation on a Sprite; restores the sprite's texture at stop when
// the animation says so.
class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;

protected:
    // Shared, not copied: clones of an Animate play the same Animation object.
    Ref<Animation> animation_;
    // The texture the sprite had at the start, null when the target is not a sprite.
    Ref<Texture> original_;
    // Index of the frame now shown, -1 before the first one.
    int lastFrame_ = -1;
};

// Ease wrappers: run `inner` with a reshaped time curve.
class EaseAction : public IntervalAction {
public:
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    IntervalAction* getInner() const { return inner_; }

protected:
    bool initWithAction(IntervalAction* inner);
    // The curve itself, from linear to reshaped progress. The result may leave 0 to 1, as back and
    // elastic curves do, so an inner action that indexes by progress must clamp it, as
    // Animate::update() does.
    virtual float ease(float t) const = 0;
    Ref<IntervalAction> inner_;
};

// The macros name classes: a class name cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ENG_EASE(Name)                              \
    class Name : public EaseAction {                \
    public:                                         \
        static Name* create(IntervalAction* inner); \
        Action* clone() const override;             \
        Action* reverse() const override;           \
                                                    \
    protected:                                      \
        float ease(float t) const override;         \
    };
// Each use expands to a full class declaration, closing semicolon included, so none follows here.
// The class still needs its create(), clone(), reverse() and ease() defined in a source file.
ENG_EASE(EaseBackIn)
ENG_EASE(EaseBackOut)
ENG_EASE(EaseBackInOut)
ENG_EASE(EaseBounceIn)
ENG_EASE(EaseBounceOut)
ENG_EASE(EaseBounceInOut)
#undef ENG_EASE

#define ENG_EASE_PERIOD(Name)                                            \
    class Name : public EaseAction {                                     \
    public:                                                              \
        static Name* create(IntervalAction* inner, float period = 0.3f); \
        Action* clone() const override;                                  \
        Action* reverse() const override;                                \
                                                                         \
    protected:                                                           \
        float ease(float t) const override;                              \
        float period_ = 0.3f;                                            \
    };
ENG_EASE_PERIOD(EaseElasticIn)
ENG_EASE_PERIOD(EaseElasticOut)
ENG_EASE_PERIOD(EaseElasticInOut)
#undef ENG_EASE_PERIOD
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace eng
