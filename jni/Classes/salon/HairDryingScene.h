// The second salon scene: the player rubs ten water drops away with a
// towel, then holds a dryer to the princess's head from all four sides while
// her hair blows away from it; then the next button shows.
#pragma once
#include <string>
#include <vector>
#include "core/BaseScene.h"

class SalonPrincessFace;

class HairDryingScene : public BaseScene {
public:
    // Drying modes.
    static constexpr int kTowel = 1, kDryer = 2;
    // Dryer directions: the way the hair blows (0: the dryer is not held).
    static constexpr int kNone = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4;
    static constexpr int kDrops = 10;

    static eng::Scene* scene();
    static HairDryingScene* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void nextBtnPressed() override;
    void prevBtnPressed() override;

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onTouchesCancelled(const eng::TouchSet& touches) override;

    void setContent();
    void startTowelMode();
    void addProgressBar();
    void removeProgressBar();
    void startDryingMode();
    // Decodes one direction's blown-hair pictures and makes their tinted
    // copies (a picture the dryer needs before that is decoded when shown).
    void prepareHair(const char* direction);
    void animateHair(const std::string& name);
    void stopHairAnimation();
    // The four pictures of the hair blown one way ("up", "down", "left",
    // "right"): the still one, then the three of its flutter.
    static std::vector<std::string> hairFrames(const std::string& direction);

    int dryingMode = kTowel;
    eng::Vec2 centre;
    eng::Vec2 towelHome;
    eng::Sprite* hintArrow = nullptr;
    std::vector<std::string> frameNames;
    eng::Ref<eng::Array> waterDrops;
    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* hair = nullptr;
    eng::Ref<eng::Sprite> barBase, barFill;
    int dryerDirection = kNone;
    bool held = false;
    eng::Sprite* dryer = nullptr;
    eng::Ref<eng::Sprite> towel;
    eng::Sprite* towelStand = nullptr;
    bool leftUsed = false, rightUsed = false, upUsed = false, downUsed = false;
    eng::ColorLayer* hairArea = nullptr;

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;
    SalonPrincessFace* face = nullptr;
    bool dryerCelebrated = false;

private:
    unsigned hairDirectionsMade = 0;  // of the blown-hair pictures
    struct Quadrant {
        const char* hairDirection;
        float dryerRotation;
        bool dryerFlipped;
        int direction;
    };
    Quadrant quadrantOf(eng::Vec2 point) const;
    void markUsed(int direction);
    void showNextWhenAllUsed();
    void towelStroke(eng::Vec2 point);
    void dryerMoved(eng::Vec2 point);
    void releaseDryer();
    void bobArrow();
    float W() const;
    float H() const;
};
