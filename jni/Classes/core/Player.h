// The current look of the princess in the salon: four item slots, each a
// non-owning reference into the catalogue, or empty. Memory only.
#pragma once
#include "eng/Engine.h"

class Hair;
class HairColor;
class Crown;
class Necklace;

class Player : public eng::Object {
public:
    static Player* create();
    virtual bool init();

    Hair* hairStyle = nullptr;
    HairColor* hairColor = nullptr;
    Crown* crown = nullptr;
    Necklace* necklace = nullptr;
};
