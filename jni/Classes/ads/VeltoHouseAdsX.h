// The maker's own ads: a banner along the top of whatever scene is running
// and an interstitial that drops in over a dimmed screen. Tapping either
// opens the store's search for the publisher's apps.
#pragma once
#include <string>
#include "eng/Engine.h"

class VeltoHouseAdsBGX;

class VeltoHouseAdsX : public eng::Node {
public:
    // The interstitial's menus come before its dimming layer; the close
    // button before the image it lies on.
    static constexpr int kInterstitialPriority = eng::TouchDispatcher::kMenuPriority - 5;
    static constexpr int kClosePriority = eng::TouchDispatcher::kMenuPriority - 6;

    static VeltoHouseAdsX* sharedVeltoHouseAdsX();

    void NHA_showHouseBannerAd();
    void NHA_hideHouseBannerAd();
    void NHA_showHouseInterstitialAd();
    void NHA_hideHouseInterstitialAd();

    void NHA_BannerClicked(eng::Object* sender);
    void NHA_InterstitialClicked(eng::Object* sender);
    void NHA_CrossClicked(eng::Object* sender);
    void NHA_GotoStore();

    // The store search for the publisher's apps.
    static std::string storeSearchLink();

    eng::Menu* getBannerMenu() const { return bannerMenu_.get(); }
    eng::Menu* getInterstitialMenu() const { return interstitialMenu_.get(); }
    VeltoHouseAdsBGX* getDimBackground() const { return dimBackground_.get(); }

    // Visited every frame as the director's notification node: puts the
    // banner into the running scene whenever it has lost its scene.
    void visit(eng::Renderer& r, const eng::AffineTransform& parentToWorld, uint8_t parentOpacity) override;

private:
    VeltoHouseAdsX() = default;
    static VeltoHouseAdsX* s_sharedVeltoHouseAdsX;
    eng::Ref<eng::Menu> bannerMenu_;
    eng::Ref<eng::Menu> interstitialMenu_;
    eng::Ref<VeltoHouseAdsBGX> dimBackground_;
};
