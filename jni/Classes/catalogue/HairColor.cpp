/*
 * Builds hair colours through the base's createItem, which also stores the tint, and forms their
 * picture path: "7" gives GridItems/HairColorGrid/7.png.
 */
#include "catalogue/HairColor.h"

HairColor* HairColor::create() { return eng::createWith<HairColor>(); }

HairColor* HairColor::create(eng::String* category, eng::String* number, bool locked, eng::Color3B color) {
    return createItem<HairColor>(category, number, locked, color);
}

eng::String* HairColor::getGridImageName() {
    return eng::String::createWithFormat("GridItems/HairColorGrid/%s.png", numberText());
}

// The same picture goes on the princess.
eng::String* HairColor::getInGameImageName() { return getGridImageName(); }
