// A necklace: one picture for grid and game.
#pragma once
#include "catalogue/BaseItem.h"

class Necklace : public BaseItem {
public:
    static Necklace* create();
    static Necklace* create(eng::String* category, eng::String* number, bool locked, eng::Color3B color);
    eng::String* getInGameImageName() override;
    eng::String* getGridImageName() override;
};
