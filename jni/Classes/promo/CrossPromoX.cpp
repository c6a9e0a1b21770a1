#include "promo/CrossPromoX.h"

#include "core/GameManager.h"

CrossPromoX* CrossPromoX::s_sharedCrossPromoX = nullptr;

CrossPromoX* CrossPromoX::sharedCrossPromoX() {
    if (!s_sharedCrossPromoX) {
        s_sharedCrossPromoX = new CrossPromoX();
        s_sharedCrossPromoX->init();
    }
    return s_sharedCrossPromoX;
}

bool CrossPromoX::init() { return eng::Layer::init(); }

void CrossPromoX::CPX_onSignedInResponse() { signedInAnswered_ = true; }

HouseIconsBannerLayer* CrossPromoX::CPX_showHouseIconsBannerFromServer() { return CPX_showHouseIconsBanner(); }

// The house icons banner itself is not built yet: no banner is made.
HouseIconsBannerLayer* CrossPromoX::CPX_showHouseIconsBanner() { return nullptr; }

HouseIconsBannerLayer* CrossPromoX::placeBanner(HouseIconsBannerLayer* banner) { return banner; }

void CrossPromoX::CPX_hideHouseIconsBanner() {
    if (GameManager::sharedGameManager()->houseIconsAllowed && houseBanner_) houseBanner_->setVisible(false);
}
