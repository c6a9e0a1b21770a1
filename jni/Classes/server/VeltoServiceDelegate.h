// What the configuration-server client hands back once it has an answer:
// the promoted games and the ad placements. The game manager implements it.
#pragma once
#include "eng/Engine.h"

class VeltoServiceDelegate {
public:
    virtual ~VeltoServiceDelegate() = default;
    // games: array of CrossPromo sorted by priority; empty, never null, when
    // no list could be had.
    virtual void onCrossPromoResponse(eng::Array* games, bool superCrossPromoMode) = 0;
    // placements: tag -> array of NetworkAdObj, or null to fall back to the
    // ad service's defaults.
    virtual void onAdMediationResponse(eng::Dictionary* placements) = 0;
};
