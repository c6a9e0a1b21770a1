/*
 * Builds necklaces through the base's createItem and forms the picture path from the number: "5"
 * gives GridItems/Necklace/5.png.
 */
#include "catalogue/Necklace.h"

Necklace* Necklace::create() { return eng::createWith<Necklace>(); }

Necklace* Necklace::create(eng::String* category, eng::String* number, bool locked, eng::Color3B color) {
    return createItem<Necklace>(category, number, locked, color);
}

eng::String* Necklace::getGridImageName() {
    return eng::String::createWithFormat("GridItems/Necklace/%s.png", numberText());
}

// The same picture goes on the princess.
eng::String* Necklace::getInGameImageName() { return getGridImageName(); }
