// Actions change a node over time. The action manager steps every running
// action once per frame, in the scheduler's first slot.
//
// Timing rule (tests rely on it): an action added during frame N gets its
// first step in frame N+1 with that frame's dt, and an interval action of
// duration d reaches its end state (update(1)) in the frame where the summed
// dt reaches d (with a 1e-4 s tolerance against float drift). So a 0.5 s move
// started in a frame ends exactly 30 frames later at 60 fps. Sequences carry
// the surplus time of a finished step into the next one.
#pragma once
#include <vector>
#include "eng/Object.h"

namespace eng {

class Node;

class Action : public Object {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    virtual void step(float dt);
    // t in [0, 1] for interval actions.
    virtual void update(float t);
    virtual Action* clone() const = 0;  // autoreleased copy, not started
    virtual Action* reverse() const;    // autoreleased; nullptr if not reversible

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;  // not retained; the manager keeps the node alive
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

class IntervalAction : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
    bool done_ = false;
};

class InstantAction : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);  // retains both
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Safe against actions that add or remove actions (also on their own
    // target) or remove their node from the scene while stepping.
    void update(float dt);

    struct Impl;
    ActionManager();
    ~ActionManager();

private:
    Impl* impl_;
};

}  // namespace eng
