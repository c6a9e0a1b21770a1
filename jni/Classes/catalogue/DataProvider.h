// Builds the fixed catalogue lists, in item-number order (index i holds
// number i + 1). Numbers 4 to 6 of every kind start locked: the daily bonus
// earns them.
#pragma once
#include "eng/Engine.h"

class DataProvider {
public:
    static eng::Array* getHairStylesData();  // 9 Hair
    static eng::Array* getHairColorsData();  // 9 HairColor
    static eng::Array* getCrownsData();      // 10 Crown
    static eng::Array* getNecklacesData();   // 9 Necklace
};
