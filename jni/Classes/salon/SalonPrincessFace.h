// What keeps the princess alive in every scene: she blinks every few
// seconds, giggles and blinks when her face is tapped (a touch that did
// nothing else), pulls a face for a moment when a tool works on her, and
// smiles with a sparkle when a step is done. It lives on the princess sprite
// and changes only textures and its own sprites, never what the scene counts.
#pragma once
#include "eng/Engine.h"
#include "salon/SalonPrincess.h"

class SalonPrincessFace : public eng::Layer {
public:
    // Added to `princess`; `coach` (may be none) tells whether a touch did
    // something useful, in which case her face stays out of it.
    static SalonPrincessFace* attach(eng::Sprite* princess, eng::Sprite* eyes, eng::Sprite* lips, eng::Coach* coach);
    bool init(eng::Sprite* princess, eng::Sprite* eyes, eng::Sprite* lips, eng::Coach* coach);

    void blink();
    // A blink under way ends now (her eyes open, as for a photo).
    void openEyes();
    // The face for `seconds`, then happy again (a newer reaction replaces it).
    void react(SalonPrincess::Face face, float seconds);
    // A step is done: happy face, a sparkle by her cheek and a sound (the
    // step-done tune, or the short sparkle for a small step such as one cut).
    void celebrate(bool smallStep = false);

    // The scene answered the touch under way in its own way (drops where
    // foam cannot go yet): it is no tap for her face.
    void touchAnswered() { tapOnFace_ = false; }

    int blinks() const { return blinks_; }
    int giggles() const { return giggles_; }
    // Her face in the princess sprite's space: eyes and lips with a margin.
    eng::Rect faceBox() const;

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;

private:
    void scheduleBlink();

    eng::Sprite* princess_ = nullptr;  // our parent
    eng::Sprite* eyes_ = nullptr;
    eng::Sprite* lips_ = nullptr;
    eng::Ref<eng::Coach> coach_;
    eng::Sprite* lids_ = nullptr;  // closed eyes drawn over hidden open ones
    int blinks_ = 0, giggles_ = 0;
    unsigned blinkTurn_ = 0;
    // The tap under way: where it began, when, and the coach's count then.
    bool tapOnFace_ = false;
    eng::Vec2 tapStart_;
    unsigned progressAtTap_ = 0;
    double tapTime_ = 0, clock_ = 0;
};
