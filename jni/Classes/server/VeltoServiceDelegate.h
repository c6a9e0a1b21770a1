// What the configuration-server client hands back once it has an answer:
// the promoted games and the ad placements. The game manager implements it.
#pragma once
#include "eng/Engine.h"

class VeltoServiceDelegate {
public:
    virtual ~VeltoServiceDelegate() = default;
    // games: array of CrossPromo, or null when the answer carried none.
    virtual void onCrossPromoResponse(eng::Array* games, bool superCrossPromoMode) = 0;
    // placements: the ad-placement dictionary, or null to fall back to defaults.
    virtual void onAdMediationResponse(eng::Dictionary* placements) = 0;
};
