// A small scene for checking the catalogue and the picker by eye: one button
// per catalogue kind opens the picker; a locked pick shows the daily-bonus
// hint, a free one is shown on the board.
#pragma once
#include "core/BaseScene.h"

class GridLayer;

class DesignCheckScene : public BaseScene {
public:
    static DesignCheckScene* create();
    static eng::Scene* scene();
    bool init() override;

    void openHairStyles(eng::Object* sender);
    void openHairColors(eng::Object* sender);
    void openCrowns(eng::Object* sender);
    void openNecklaces(eng::Object* sender);
    void onItemSelected(eng::Object* item);
    void onPickerClosed(eng::Object* sender);

    eng::Menu* buttons = nullptr;
    GridLayer* picker = nullptr;    // the open picker, if any
    eng::Sprite* chosen = nullptr;  // the last free item picked
    eng::Label* caption = nullptr;

private:
    void openPicker(eng::Array* items);
};
