// The coach's timing (idle time, touches to no effect, growing pauses) and
// the hand's movement for each gesture.
#include "eng/Coach.h"

#include <algorithm>
#include "eng/Actions.h"
#include "eng/Log.h"

namespace eng {

Coach* Coach::create(const std::string& handPicture) { return createWith<Coach>(handPicture); }

bool Coach::init(const std::string& handPicture) {
    if (!Layer::init()) return false;
    hand_ = Sprite::create(handPicture);
    hand_->setAnchorPoint(Vec2(0.33f, 0.95f));
    hand_->setVisible(false);
    addChild(hand_);
    // Standard touches are never swallowed: the coach only watches.
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void Coach::onEnter() {
    Layer::onEnter();
    idle_ = 0;
}

void Coach::progress() {
    ++progressCount_;
    misses_ = 0;
    idle_ = 0;
    pause_ = kIdleDelay;
    if (showing_) hide();
}

void Coach::onTouchesBegan(const TouchSet&) {
    progressAtBegin_ = progressCount_;
    judgeTouch_ = false;
}

// Judged on the next frame, after the scene's own handlers of the same touch
// (in whatever order the dispatcher asked us) had their say.
void Coach::onTouchesEnded(const TouchSet&) { judgeTouch_ = true; }

void Coach::onTouchesCancelled(const TouchSet&) { judgeTouch_ = false; }

void Coach::update(float dt) {
    if (judgeTouch_) {
        judgeTouch_ = false;
        if (progressCount_ == progressAtBegin_) ++misses_;
    }
    hint_.target = nullptr;
    hint_.path.clear();
    hint_.gesture = Gesture::Tap;
    const bool blocked = blocked_ && blocked_();
    const bool described = !blocked && describe_ && describe_(hint_) && hint_.target;
    if (!described) {
        // Nothing to do, or something covers the scene: the wait starts when
        // there is something to show again, and touches meanwhile are no misses.
        if (showing_) hide();
        idle_ = 0;
        misses_ = 0;
        return;
    }
    if (showing_) {
        // The scene moved on by itself (the target hidden, or another one
        // described): a gesture on what is no longer there would mislead.
        Vec2 start;
        std::vector<Vec2> path;
        float scale = 1;
        if (hint_.target != shownTarget_ || !place(hint_, start, path, scale)) {
            hide();
            idle_ = 0;
        }
        return;
    }
    idle_ += dt;
    if (idle_ >= pause_ || misses_ >= kMissedTouches) {
        misses_ = 0;
        show(hint_);
    }
}

bool Coach::place(const Hint& hint, Vec2& start, std::vector<Vec2>& path, float& scale) const {
    Node* target = hint.target;
    Node* parent = target->getParent();
    if (!parent || !isRunning() || !target->isRunning() || target->getScene() != getScene()) return false;
    for (Node* n = target; n; n = n->getParent())
        if (!n->isVisible()) return false;
    auto here = [&](Vec2 p) { return convertToNodeSpace(parent->convertToWorldSpace(p)); };
    const Rect box = target->boundingBox();
    start = here(Vec2(box.midX(), box.midY()));
    path.clear();
    for (Vec2 p : hint.path) path.push_back(here(p));
    scale = (here(Vec2(1, 0)) - here(Vec2(0, 0))).length();
    if (!(scale > 0)) scale = 1;
    return true;
}

void Coach::show(const Hint& hint) {
    Vec2 start;
    std::vector<Vec2> path;
    float s = 1;
    if (!place(hint, start, path, s)) return;
    showing_ = true;
    shownTarget_ = hint.target;
    ++timesShown_;

    const float pressed = 0.82f * s;
    std::vector<FiniteTimeAction*> steps;
    hand_->stopAllActions();
    hand_->setScale(s);
    hand_->setOpacity(0);
    hand_->setVisible(true);
    // It glides in from below and to the right, so the finger's arrival reads.
    hand_->setPosition(start + Vec2(40 * s, -70 * s));
    steps.push_back(Spawn::create({FadeIn::create(0.25f), MoveTo::create(0.45f, start)}));
    switch (hint.gesture) {
    case Gesture::Tap:
        for (int i = 0; i < 2; ++i) {
            steps.push_back(ScaleTo::create(0.12f, pressed));
            steps.push_back(ScaleTo::create(0.12f, s));
            steps.push_back(DelayTime::create(0.25f));
        }
        break;
    case Gesture::Rub: {
        if (path.empty()) path = {start + Vec2(-50 * s, 0), start + Vec2(50 * s, 0)};
        steps.push_back(ScaleTo::create(0.12f, pressed));
        for (int i = 0; i < 2; ++i)
            for (Vec2 p : path) steps.push_back(MoveTo::create(0.22f, p));
        steps.push_back(MoveTo::create(0.22f, start));
        steps.push_back(ScaleTo::create(0.12f, s));
        break;
    }
    case Gesture::Drag:
        steps.push_back(ScaleTo::create(0.15f, pressed));
        for (Vec2 p : path) steps.push_back(MoveTo::create(0.45f, p));
        steps.push_back(ScaleTo::create(0.15f, s));
        break;
    case Gesture::HoldMove:
        steps.push_back(ScaleTo::create(0.15f, pressed));
        // The hold: a long press before anything moves.
        steps.push_back(DelayTime::create(0.5f));
        for (Vec2 p : path) {
            steps.push_back(MoveTo::create(0.7f, p));
            steps.push_back(DelayTime::create(0.15f));
        }
        steps.push_back(ScaleTo::create(0.15f, s));
        break;
    }
    steps.push_back(DelayTime::create(0.2f));
    steps.push_back(FadeOut::create(0.3f));
    steps.push_back(CallFunc::create([this] { showingEnded(); }));
    hand_->runAction(Sequence::create(steps));
}

void Coach::hide() {
    hand_->stopAllActions();
    hand_->setVisible(false);
    showing_ = false;
}

void Coach::showingEnded() {
    hide();
    idle_ = 0;
    pause_ = std::min(pause_ * kPauseGrowth, kLongestPause);
}

}  // namespace eng
