// The princess of the last three salon scenes (styling, decoration, the end
// scene) and the pieces of her look, built one way for all three so that a
// hairdo, its tint, the crown and the necklace sit exactly where the art
// expects them in every scene.
#pragma once
#include <string>
#include "eng/Engine.h"

class BaseItem;
class Crown;
class Hair;
class HairColor;
class Necklace;

class PrincessLook {
public:
    struct Figure {
        eng::Sprite* princess = nullptr;
        eng::Sprite* eyes = nullptr;
        eng::Sprite* lips = nullptr;
    };
    // The selected princess standing on the bottom edge of the background,
    // eyes open and smiling.
    static Figure addPrincess(eng::Sprite* background);

    // The hairdo of a style, on the princess at z-order 5: the style's white
    // picture tinted with the colour (without one, with her own washing hair
    // colour) and the untinted shading picture as a child at its centre.
    // Null without a style.
    static eng::Sprite* addHair(eng::Sprite* princess, Hair* style, HairColor* color);
    // Centred on her top edge / under her chin, z-order 10. Null without an item.
    static eng::Sprite* addCrown(eng::Sprite* princess, Crown* crown);
    static eng::Sprite* addNecklace(eng::Sprite* princess, Necklace* necklace);

    // Daily-bonus items are known by their picture: `name` is one of
    // prefix + "4.png", "5.png", "6.png".
    static bool isBonusPicture(const std::string& name, const std::string& prefix);
    // The item's number as text ("" when unset), for the analytics labels.
    static std::string numberOf(const BaseItem* item);
};
