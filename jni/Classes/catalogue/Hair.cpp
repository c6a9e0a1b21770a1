/*
 * Builds hair styles through the base's createItem and forms four picture paths from the number.
 * "2" gives GridItems/HairGrid/2.png for the grid, while the image, white and alpha pictures share
 * the folder GridItems/Hair/2.
 */
#include "catalogue/Hair.h"

Hair* Hair::create() { return eng::createWith<Hair>(); }

Hair* Hair::create(eng::String* category, eng::String* number, bool locked, eng::Color3B color) {
    return createItem<Hair>(category, number, locked, color);
}

eng::String* Hair::getGridImageName() {
    return eng::String::createWithFormat("GridItems/HairGrid/%s.png", numberText());
}

eng::String* Hair::getInGameImageName() {
    return eng::String::createWithFormat("GridItems/Hair/%s/image.png", numberText());
}

eng::String* Hair::getWhiteImageName() {
    return eng::String::createWithFormat("GridItems/Hair/%s/white.png", numberText());
}

eng::String* Hair::getAlphaImageName() {
    return eng::String::createWithFormat("GridItems/Hair/%s/alpha.png", numberText());
}
