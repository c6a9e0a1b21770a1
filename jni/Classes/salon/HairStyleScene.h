// The fifth salon scene: a hair style and a hair colour from two pickers.
// The choice goes into the player record, which decoration and the end
// scene draw again.
#pragma once
#include "core/BaseScene.h"

class SalonPrincessFace;

class GridLayer;

class HairStyleScene : public BaseScene {
public:
    static eng::Scene* scene();
    static HairStyleScene* create();
    bool init() override;

    void nextBtnPressed() override;
    void prevBtnPressed() override;
    // An open picker takes the back key first and closes itself.
    void keyBackClicked() override;

    void setContent();
    void addCharacter();
    void addButtons();

    void hairStyleCallback(eng::Object* sender = nullptr);
    void hairColorCallback(eng::Object* sender = nullptr);
    // The pickers' selection callbacks, with the chosen catalogue item.
    void hairStyleSelected(eng::Object* item);
    void hairColorSelected(eng::Object* item);
    // The pickers' close callback.
    void enableTouches(eng::Object* sender = nullptr);

    eng::Ref<GridLayer> picker;  // the last picker opened, kept after it closes
    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* hair = nullptr;
    eng::Menu* buttonMenu = nullptr;
    eng::MenuItem* styleButton = nullptr;
    eng::MenuItem* colorButton = nullptr;

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;
    SalonPrincessFace* face = nullptr;
    bool stylePicked = false, colorPicked = false;  // in this visit
private:
    void openPicker(eng::Array* items, eng::Handler onSelect);
    void replaceHair();
};
