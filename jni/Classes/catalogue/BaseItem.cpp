/*
 * Supplies the shared base of the catalogue kinds: it stores an item's fields and offers the
 * number as C text for their picture paths.
 */
#include "catalogue/BaseItem.h"

BaseItem* BaseItem::create() { return eng::createWith<BaseItem>(); }

BaseItem* BaseItem::create(eng::String* category, eng::String* number, bool locked, eng::Color3B color) {
    return createItem<BaseItem>(category, number, locked, color);
}

bool BaseItem::init() { return true; }

eng::String* BaseItem::getInGameImageName() { return eng::String::create(); }
eng::String* BaseItem::getGridImageName() { return eng::String::create(); }

void BaseItem::setFields(eng::String* c, eng::String* n, bool l, eng::Color3B col) {
    category = c;
    number = n;
    locked = l;
    color = col;
}

// The "" for an unset number keeps the path formats working: a crown without a number gives
// GridItems/Crown/.png.
const char* BaseItem::numberText() const { return number ? number->getCString() : ""; }
