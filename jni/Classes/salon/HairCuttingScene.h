// The fourth salon scene: the princess's hair in three pieces (left, top,
// right); each tap on a piece shortens it by one of three lengths with a
// burst of clippings, and the scissors jump to every tap and snip. Cutting
// is optional: the next button shows from the start.
#pragma once
#include <string>
#include "core/BaseScene.h"

class SalonPrincessFace;

class HairCuttingScene : public BaseScene {
public:
    static eng::Scene* scene();
    static HairCuttingScene* create();
    bool init() override;

    void nextBtnPressed() override;
    void prevBtnPressed() override;

    void onTouchesBegan(const eng::TouchSet& touches) override;

    void addCharacter();
    void setContent();
    void decreaseLeftLength();
    void decreaseUpLength();
    void decreaseRightLength();
    void startScissorAnimation();

    // The length names: "1" the longest (the starting length) to "3".
    std::string lengthNames[3];
    std::string leftLength, topLength, rightLength;
    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* leftHair = nullptr;
    eng::Sprite* topHair = nullptr;
    eng::Sprite* rightHair = nullptr;
    eng::ColorLayer* leftArea = nullptr;
    eng::ColorLayer* topArea = nullptr;
    eng::ColorLayer* rightArea = nullptr;
    eng::Sprite* scissors = nullptr;
    eng::Rect faceBox() const;
    eng::Vec2 restingPlace(eng::Vec2 at) const;
    eng::Sprite* hintArrow = nullptr;
    bool scissorsUsed = false;

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;
    SalonPrincessFace* face = nullptr;

private:
    struct Region {
        const char* format;  // the picture of each length
        float x, y;          // the piece's place, fractions of the princess
        int z;
        std::string* length;
        eng::Sprite** hair;
        eng::ColorLayer** area;
    };
    Region left() { return {"CuttingScene/Cutting/left/%s.png", 0.336f, 0.53f, 6, &leftLength, &leftHair, &leftArea}; }
    Region top() { return {"CuttingScene/Cutting/up/%s.png", 0.5f, 0.75f, 5, &topLength, &topHair, &topArea}; }
    Region right() {
        return {"CuttingScene/Cutting/right/%s.png", 0.665f, 0.52f, 6, &rightLength, &rightHair, &rightArea};
    }
    eng::Sprite* addHair(const Region& r);
    eng::ColorLayer* addArea(eng::Sprite* piece, float fw, float fh, float x, float y);
    void decrease(const Region& r);
    float W() const;
    float H() const;
};
