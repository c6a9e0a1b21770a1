// A hair colour: one picture for grid and game, and the tint it applies.
#pragma once
#include "catalogue/BaseItem.h"

class HairColor : public BaseItem {
public:
    static HairColor* create();
    static HairColor* create(eng::String* category, eng::String* number, bool locked, eng::Color3B color);
    eng::String* getInGameImageName() override;
    eng::String* getGridImageName() override;
};
