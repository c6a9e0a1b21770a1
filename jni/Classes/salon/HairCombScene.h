// The third salon scene: the princess's hair is tousled; after the comb
// button the player drags the comb over it, first smooth hair fades in over
// the tousled, then the tousled fades out; the comb flies off and the next
// button shows.
#pragma once
#include "core/BaseScene.h"

class SalonPrincessFace;

class HairCombScene : public BaseScene {
public:
    static constexpr int kOpacityStep = 2;

    static eng::Scene* scene();
    static HairCombScene* create();
    bool init() override;

    void nextBtnPressed() override;
    void prevBtnPressed() override;

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onTouchesCancelled(const eng::TouchSet& touches) override;

    void addCharacter();
    void setContent();
    void combButtonCallback();
    void addProgressBar();
    void removeProgressBar();

    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* tousledHair = nullptr;
    eng::Sprite* smoothHair = nullptr;
    eng::Ref<eng::Sprite> barBase, barFill;
    eng::Sprite* hintArrow = nullptr;
    bool held = false;
    bool combingReported = false;
    eng::MenuItem* combButton = nullptr;
    eng::Sprite* comb = nullptr;

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;
    SalonPrincessFace* face = nullptr;

private:
    void combStroke(eng::Vec2 point);
    void finishCombing();
    float W() const;
    float H() const;
};
