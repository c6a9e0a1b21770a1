// A hair style: its grid picture, its picture on the princess, and the white
// and shading layers that hair colours tint.
#pragma once
#include "catalogue/BaseItem.h"

class Hair : public BaseItem {
public:
    static Hair* create();
    static Hair* create(eng::String* category, eng::String* number, bool locked, eng::Color3B color);
    eng::String* getInGameImageName() override;
    eng::String* getGridImageName() override;
    // The hairdo in white, tinted by the chosen colour.
    eng::String* getWhiteImageName();
    // The shading drawn untinted over the tinted hairdo.
    eng::String* getAlphaImageName();
};
