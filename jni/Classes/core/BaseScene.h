// The base of every full-screen scene: background and the size layout is
// measured against, next and back buttons, the device back key, the working
// band for dragged tools, and the sliding daily-bonus hint.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "eng/Engine.h"

class BaseItem;
class PlayBonusMessage;

class BaseScene : public eng::Layer {
public:
    // Base set-up; subclasses call it first from their own init().
    bool init() override;

    // The background, its bleed under it (the margins around the design
    // screen), and the house icons banner where allowed. The background,
    // its bleed and `alsoShown` (pictures the scene shows from its first
    // frame, or at a touch that must not wait for them) are decoded side
    // by side.
    void setBackground(const std::string& path, const std::vector<std::string>& alsoShown = {});
    // The window's rectangle in the background's coordinates (the design box
    // is (0, 0, W, H) there; the window reaches past it on one axis).
    eng::Rect windowOnBackground() const;
    // Where a centred node of this size is wholly outside the window, in the
    // background's coordinates: "off screen" for tools parked or flying in.
    float leftOfWindow(const eng::Node* n) const;
    float rightOfWindow(const eng::Node* n) const;
    float aboveWindow(const eng::Node* n) const;
    float belowWindow(const eng::Node* n) const;
    void setNavButtons(bool nextVisible);
    // Moves the back and next buttons out to `inset` of the width from the
    // sides (the next one bobbing there as before): for a scene whose
    // princess wears something wide at their height.
    void spreadNavButtons(float inset);
    // Clamps point.y into [0.2 H, 0.8 H] of the background and places the sprite.
    void moveInBound(eng::Node* sprite, eng::Vec2 point);

    void addPlayDailyBonusPopup();
    void showPlayDailyBonusMessage();
    // The same hint showing the locked item, its padlock and the day it comes.
    void showPlayDailyBonusMessage(BaseItem* item);
    void hidePlayDailyBonusMessage();

    // Overridden by every scene with buttons; the base reports a broken
    // precondition.
    virtual void nextBtnPressed();
    virtual void prevBtnPressed();

    // Back key: goes back where a back button exists, otherwise quits.
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // A delayed request that belongs to this scene (an ad at a placement, a
    // timer): fn runs after delay seconds only if the player is still here.
    // Leaving the scene (a replacement asked for, a transition taking it out,
    // its removal) cancels every pending one, so nothing asked for here
    // appears over the next scene. A second request of the same name
    // replaces the first.
    void requestAfterDelay(const std::string& name, float delay, std::function<void()> fn);
    void cancelSceneRequests();
    bool isRequestPending(const std::string& name) const;
    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // The coach: each scene describes the gesture it waits for (false while
    // it waits for nothing, the base's answer), and reports every useful
    // touch, which sends the hand away and starts the wait again.
    virtual bool describeHint(eng::Hint& hint);
    void coachProgress();
    // A picker, pop-up, dialog or the daily-bonus hint covers the scene.
    bool isCovered() const;
    eng::Coach* coach = nullptr;

    eng::Sprite* background = nullptr;
    eng::Size backgroundSize;
    // Pictures the scene shows only later (at a touch, or after a while),
    // kept off its first frame: decoded from the frame after it, a few a
    // frame side by side, and held with shownPictures. What needs one
    // sooner gets it from the texture cache, which decodes what it lacks.
    void decodeAfterFirstFrame(const std::vector<std::string>& paths);
    // How many of them are still to be decoded.
    size_t picturesLeftToDecode() const { return laterPictures_.size(); }
    // What setBackground and decodeAfterFirstFrame decoded, held while the
    // scene lives.
    std::vector<eng::Ref<eng::Texture>> shownPictures;
    eng::MenuItem* nextButton = nullptr;
    eng::MenuItem* backButton = nullptr;
    PlayBonusMessage* playBonusMessage = nullptr;
    bool playBonusMessageShown = false;

private:
    void decodeSomeLaterPictures();
    std::vector<std::string> pendingRequests_;
    std::vector<std::string> laterPictures_;
    bool firstFrameDrawn_ = false;
    bool leaving_ = false;
};
