// The second salon scene. So far it sets the princess out with her wet hair
// and offers the way back to washing; the towel and the dryer come next.
#pragma once
#include "core/BaseScene.h"

class HairDryingScene : public BaseScene {
public:
    static eng::Scene* scene();
    static HairDryingScene* create();
    bool init() override;
    void setContent();
    void nextBtnPressed() override;
    void prevBtnPressed() override;

    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* hair = nullptr;
};
