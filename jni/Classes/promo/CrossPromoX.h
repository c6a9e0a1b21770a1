// The cross-promotion manager: a never-shown layer used as the process-wide
// owner of the promoted-games state and of the house icons banner.
#pragma once
#include "eng/Engine.h"

class HouseIconsBannerLayer;

class CrossPromoX : public eng::Layer {
public:
    static CrossPromoX* sharedCrossPromoX();
    bool init() override;

    // The platform's game-service sign-in has answered (connected or failed).
    void CPX_onSignedInResponse();
    bool isSignedInAnswered() const { return signedInAnswered_; }

    // A new house icons banner, slid in from the edge the game manager names;
    // the caller adds it to its scene. Null when no banner can be built.
    HouseIconsBannerLayer* CPX_showHouseIconsBannerFromServer();
    HouseIconsBannerLayer* CPX_showHouseIconsBanner();
    // Makes the last banner invisible when house icons are allowed.
    void CPX_hideHouseIconsBanner();
    eng::Layer* getHouseBanner() const { return houseBanner_.get(); }

private:
    static CrossPromoX* s_sharedCrossPromoX;
    HouseIconsBannerLayer* placeBanner(HouseIconsBannerLayer* banner);
    bool signedInAnswered_ = false;
    eng::Ref<eng::Layer> houseBanner_;
};
