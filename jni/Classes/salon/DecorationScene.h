// The sixth salon scene: the hairdo from styling, and a crown and a necklace
// from two pickers, kept in the player record for the end scene.
#pragma once
#include "core/BaseScene.h"

class SalonPrincessFace;

class GridLayer;

class DecorationScene : public BaseScene {
public:
    static eng::Scene* scene();
    static DecorationScene* create();
    bool init() override;

    void nextBtnPressed() override;
    void prevBtnPressed() override;
    // An open picker takes the back key first and closes itself.
    void keyBackClicked() override;

    void setContent();
    void addCharacter();
    void addButtons();

    void crownCallback(eng::Object* sender = nullptr);
    void neclaceCallback(eng::Object* sender = nullptr);
    // The pickers' selection callbacks, with the chosen catalogue item.
    void crownSelected(eng::Object* item);
    void neclaceSelected(eng::Object* item);
    // The pickers' close callback.
    void enableTouches(eng::Object* sender = nullptr);

    eng::Ref<GridLayer> picker;  // the last picker opened, kept after it closes
    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* hair = nullptr;
    eng::Sprite* crown = nullptr;
    eng::Sprite* necklace = nullptr;
    eng::Menu* buttonMenu = nullptr;
    eng::MenuItem* necklaceButton = nullptr;
    eng::MenuItem* crownButton = nullptr;

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;
    SalonPrincessFace* face = nullptr;
    bool crownPicked = false, necklacePicked = false;  // in this visit
private:
    void openPicker(const char* label, eng::Array* items, eng::Handler onSelect);
    void addStartingJewellery();
};
