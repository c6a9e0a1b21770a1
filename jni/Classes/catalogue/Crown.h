// A crown (tiara): one picture for grid and game.
#pragma once
#include "catalogue/BaseItem.h"

class Crown : public BaseItem {
public:
    static Crown* create();
    static Crown* create(eng::String* category, eng::String* number, bool locked, eng::Color3B color);
    eng::String* getInGameImageName() override;
    eng::String* getGridImageName() override;
};
