/*
 * Builds crowns through the base's createItem and derives their picture path from the number: "10"
 * gives GridItems/Crown/10.png.
 */
#include "catalogue/Crown.h"

Crown* Crown::create() { return eng::createWith<Crown>(); }

Crown* Crown::create(eng::String* category, eng::String* number, bool locked, eng::Color3B color) {
    return createItem<Crown>(category, number, locked, color);
}

eng::String* Crown::getGridImageName() { return eng::String::createWithFormat("GridItems/Crown/%s.png", numberText()); }

// The same picture goes on the princess.
eng::String* Crown::getInGameImageName() { return getGridImageName(); }
