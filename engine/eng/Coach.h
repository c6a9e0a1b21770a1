// The coach without words: when the player has made no progress for a while,
// or has touched a few times to no effect, an animated hand shows the next
// gesture on the object to use. The scene only describes that gesture (which
// node, which movement, along which path); the coach decides when to show it,
// repeats it with growing pauses, and takes it away at the first useful touch.
// It never claims or swallows a touch, so it can never count as progress.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "eng/Layer.h"
#include "eng/Sprite.h"

namespace eng {

enum class Gesture {
    Tap,       // press the target and let go, twice
    Rub,       // press on the target and rub to and fro along the path
    Drag,      // press the target and draw it along the path
    HoldMove,  // press and hold the target, then move it slowly along the path
};

struct Hint {
    Gesture gesture = Gesture::Tap;
    // Where the finger goes down: the centre of the target's bounding box.
    // No target (or one outside the running scene): nothing to show now.
    Node* target = nullptr;
    // Where the finger travels afterwards, in the target's parent's space
    // (the space its bounding box is in). Unused by Tap.
    std::vector<Vec2> path;
};

class Coach : public Layer {
public:
    static constexpr float kIdleDelay = 4.0f;  // seconds without progress before the first showing
    static constexpr float kLongestPause = 20.0f;
    static constexpr float kPauseGrowth = 1.5f;
    static constexpr int kMissedTouches = 3;  // touches to no effect that call the hand at once

    // `handPicture` is drawn with its fingertip at (0.33, 0.95) of its size.
    static Coach* create(const std::string& handPicture);
    bool init(const std::string& handPicture);

    // Fills the hint for what the player should do now; false when there is
    // nothing to show (the scene is busy by itself, or done).
    void setDescription(std::function<bool(Hint&)> describe) { describe_ = std::move(describe); }
    // True while something covers the scene (a picker, a pop-up, a dialog):
    // the hand is then neither shown nor waiting.
    void setBlocked(std::function<bool()> blocked) { blocked_ = std::move(blocked); }

    // A useful touch: the hand goes at once and the wait starts again from
    // the first, shortest pause.
    void progress();

    bool isShowing() const { return showing_; }
    int timesShown() const { return timesShown_; }
    // The wait before the next showing, as it stands now.
    float currentPause() const { return pause_; }
    float idleTime() const { return idle_; }
    // Useful touches so far: a listener compares it before and after a touch.
    unsigned progressCount() const { return progressCount_; }
    Sprite* hand() const { return hand_; }

    void update(float dt) override;
    void onEnter() override;
    void onTouchesBegan(const TouchSet& touches) override;
    void onTouchesEnded(const TouchSet& touches) override;
    void onTouchesCancelled(const TouchSet& touches) override;

private:
    void show(const Hint& hint);
    void hide();
    void showingEnded();
    // A point of the target's parent's space in this layer's space, and the
    // scale that puts the hand under the same transform as the target.
    bool place(const Hint& hint, Vec2& start, std::vector<Vec2>& path, float& scale) const;

    std::function<bool(Hint&)> describe_;
    std::function<bool()> blocked_;
    Hint hint_;
    Node* shownTarget_ = nullptr;  // compared only, never dereferenced
    Ref<Sprite> hand_;
    bool showing_ = false;
    float idle_ = 0;
    float pause_ = kIdleDelay;
    int timesShown_ = 0;
    int misses_ = 0;
    unsigned progressCount_ = 0, progressAtBegin_ = 0;
    bool judgeTouch_ = false;
};

}  // namespace eng
