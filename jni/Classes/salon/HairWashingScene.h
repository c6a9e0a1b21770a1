// The first salon scene: a shower rinses the hair, the player taps the
// shampoo bottle and rubs foam in until the bar is full, a rinse, the same
// with conditioner, a last rinse, and only then the next button.
#pragma once
#include "core/BaseScene.h"

class SalonPrincessFace;

class HairWashingScene : public BaseScene {
public:
    // Washing modes.
    static constexpr int kStart = 0, kShampoo = 1, kConditioner = 2, kRinsing = 3, kFinished = -1;
    // Bubbles (the five starting ones included) that fill the bar.
    static constexpr int kFullBubbles = 250;

    static eng::Scene* scene();
    static HairWashingScene* create();
    bool init() override;

    void nextBtnPressed() override;
    void prevBtnPressed() override;

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;

    void setContent();
    void bringShower();
    void showerButtonCallback();
    void showerEnded();
    void startShampooMode();
    void shampooCallback();
    void moveShampooBottle();
    void startShampooParticle();
    void addShampooLayer();
    void startConditionerMode();
    void conditionerCallback();
    void moveConditionerBottle();
    void startConditionerParticle();
    void addConditionerLayer();
    void addProgressBar();
    void removeProgressBar();
    void enableTouch();

    int washingMode = kStart;
    eng::Ref<eng::Array> bubbles;
    bool shampooBottleTapped = false, shampooFoamPending = false, shampooDone = false;
    bool conditionerBottleTapped = false, conditionerFoamPending = false, conditionerDone = false;

    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* shower = nullptr;
    // Held so that a tap racing the bottle's removal never sees a freed node.
    eng::Ref<eng::Sprite> shampooBottle, conditionerBottle;
    eng::Ref<eng::ColorLayer> hairArea;
    eng::Ref<eng::Sprite> barBase, barFill;
    eng::Sprite* hintArrow = nullptr;
    // Where her hair is, white on black over her sprite (a quarter of its
    // size); null when the picture is missing, and then only the hair area
    // takes foam.
    eng::Ref<eng::Image> hairMask;
    // True when the background point lies on her hair.
    bool onHair(eng::Vec2 point) const;
    // The scale (at most `wanted`) at which a bubble picture at the point
    // stays inside her hair's outline.
    float fittedScale(eng::Vec2 point, float radius, float wanted) const;

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;
    SalonPrincessFace* face = nullptr;
    void update(float dt) override;

private:
    static constexpr double kSplashGap = 0.35;  // seconds between two splashes
    void splashAt(eng::Vec2 point);
    double clock_ = 0, lastSplash_ = -1;
    enum class Expression { Happy, Rubbing, UnderShower };
    void setExpression(Expression e);
    void addBubble(eng::Vec2 at, bool conditioner, float rotation, bool fadeIn, float scale = 1.0f);
    void rinseFoam();
    // The bubbles drawn into one picture placed where they are; nullptr
    // when the renderer cannot draw off screen.
    eng::Sprite* foamPicture();
    void strokeAt(eng::Vec2 point);
    void burstStars();
    eng::ParticleSystem* startParticle(const char* file, eng::Node* parent, eng::Vec2 at, int z, float duration);
    void makeHairArea();
    void addStartingBubbles(bool conditioner, float designOffsetX);
    void pour(eng::Ref<eng::Sprite>& bottle, eng::Vec2 over, eng::Vec2 away, void (HairWashingScene::*spill)(),
              void (HairWashingScene::*layer)());
    float W() const;
    float H() const;
};
