// The player picks one of three princesses; the choice leads straight on to
// hair washing. From the second visit of a run on, an interstitial is asked
// for shortly after the scene appears.
#pragma once
#include "core/BaseScene.h"

class CharacterSelectionScene : public BaseScene {
public:
    static eng::Scene* scene();
    static CharacterSelectionScene* create();
    bool init() override;

    void char_1_CallBack(eng::Object* sender);
    void char_2_CallBack(eng::Object* sender);
    void char_3_CallBack(eng::Object* sender);
    void nextBtnPressed() override;
    void AdsDelayCallback();

    eng::MenuItem* princesses[3] = {nullptr, nullptr, nullptr};

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;

private:
    void buildButtons();
    void choose(int n);
};
