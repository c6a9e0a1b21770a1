// A STAND-IN for the hair styling scene until it exists: the styling
// background, the princess in the first hair style, the screen name and a
// working back button. It offers no styling and no way on.
#pragma once
#include "core/BaseScene.h"

class HairStyleStandInScene : public BaseScene {
public:
    static eng::Scene* scene();
    static HairStyleStandInScene* create();
    bool init() override;
    void nextBtnPressed() override;
    void prevBtnPressed() override;

    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* hair = nullptr;
};
