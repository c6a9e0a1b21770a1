// The ad mediation service: per-placement priority lists of ad networks,
// the interstitials the networks report as loaded, the choice of which one
// to show, banner selection, and the per-network operations that reach the
// networks' bridges. One process-wide instance, main thread only.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "eng/Engine.h"

class NetworkAdObj;

class VeltoAdServiceX : public eng::Object {
public:
    using IdList = std::vector<int>;

    static VeltoAdServiceX* sharedVeltoAdServiceX();

    // -- configuration -----------------------------------------------------
    void NAS_Initialize();                                  // built-in defaults
    void NAS_Initialize(eng::Dictionary* dictionary);       // server lists, banner not started
    void configureDictionary(eng::Dictionary* dictionary);  // either, then NAS_InitBanner()

    // -- interstitials -----------------------------------------------------
    void NAS_InitInterstitial(const char* placement);
    void NAS_InitAllInterstitial(const char* placement);
    void NAS_ShowInterstitial(const char* placement);
    void NAS_ShowReadyInterstitial(const char* placement);
    void NAS_InterstitialReady(int networkId, const char* placement);
    void NAS_InterstitialFailedToLoad(int networkId, const char* placement);

    // -- banner selection --------------------------------------------------
    void NAS_InitBanner();
    void NAS_ShowBanner();
    void NAS_HideBanner();
    void NAS_BannerFailedToLoad(int networkId);
    void NAS_BannerLoaded(int networkId);
    // The id at bannerIndex, or -1 (house ads) once the index is off the list.
    int currentBannerNetwork() const;
    bool isCurrentBannerUsable() const;

    // -- other reports from the Java part ----------------------------------
    void NAS_signInStatus(int status);
    void NAS_checkApplicationInstalled(int installed);
    void NAS_RewardUser();
    void NAS_showNativeMessageBox(const char* title, const char* message);

    // -- helpers -----------------------------------------------------------
    void setShowAds(bool on);
    const char* getNetworkName(int networkId) const;
    int IntegerValueforString(const char* name) const;
    bool isNetworkAvailable(int networkId, const IdList& list) const;
    int indexOfNetworkInList(int networkId, const IdList& list) const;
    eng::Array* bubble_sort(eng::Array* entries);
    bool NAS_isApplicationInstalled(const char* packageName);
    bool NAS_checkNetworkAvailability();

    // Scripted run for a developer reading the log.
    void NAS_Tester();

    // -- per-network operations ---------------------------------------------
    // Chartboost
    void NAS_CB_Init();
    void NAS_CB_InitInterstitial(const char* placement);
    void NAS_CB_ShowInterstitial(const char* placement);
    void NAS_CB_InitMoreApps();
    void NAS_CB_ShowMoreApps();
    // AdMob
    void NAS_AM_InitInterstitial();
    void NAS_AM_ShowInterstitial();
    void NAS_AM_InitBanner();
    void NAS_AM_HideBanner();
    // Heyzap
    void NAS_HZ_InitInterstitial();
    void NAS_HZ_ShowInterstitial();
    void NAS_HZ_InitIncentiveAd();
    void NAS_HZ_ShowIncentiveAd();
    // InMobi
    void NAS_IM_InitBanner();
    void NAS_IM_InitInterstitial();
    void NAS_IM_ShowInterstitial();
    // Leadbolt
    void NAS_LB_InitBanner();
    void NAS_LB_HideBanner();
    void NAS_LB_StartNotificationAds();
    void NAS_LB_StartAppWallAds();
    void NAS_LB_InitInterstitial();
    void NAS_LB_ShowInterstitial();
    // Flurry
    void NAS_FR_InitInterstitial();
    void NAS_FR_ShowInterstitial();
    // PlayHaven
    void NAS_PH_InitInterstitial();
    void NAS_PH_ShowInterstitial();
    // AdColony
    void NAS_AC_Init();
    void NAS_AC_PlayVideoAd();
    // Vungle
    void NAS_VG_Init();
    void NAS_VG_PlayVideoAd();
    void NAS_VG_PlayIncentiveVideoAd();
    void NAS_VG_Stop();
    // AppNext, MobileCore, StartApp, Airpush
    void NAS_AN_InitInterstitial();
    void NAS_AN_ShowInterstitial();
    void NAS_MC_showStickeez();
    void NAS_MC_ShowInterstitial();
    void NAS_SA_InitInterstitial();
    void NAS_SA_ShowInterstitial();
    void NAS_AP_StartAllAds();
    void NAS_AP_StartInterstitial();
    // Networks with nothing to call
    void NAS_iAd_Init();
    void NAS_AL_showInterstitial();
    void NAS_MG_StartInterstitial();
    void NAS_MG_StartBannerAds();
    // House ads
    void NAS_HA_ShowHouseAdInterstitial();
    void NAS_HA_HideHouseAdInterstitial();
    void NAS_HA_ShowHouseAdBanner();

    // -- state ---------------------------------------------------------------
    bool showAds = false;
    std::map<std::string, IdList> priorityLists;  // placement -> networks, most preferred first
    std::map<std::string, IdList> readyLists;     // placement -> loaded networks, arrival order
    IdList bannerList;
    int bannerIndex = 0;

private:
    VeltoAdServiceX() = default;
    static VeltoAdServiceX* s_sharedVeltoAdServiceX;
    // Whether the server client currently asks for super cross-promotion.
    bool superCrossPromoMode() const;
    // Converts sorted or unsorted entries into network ids.
    IdList idsOf(eng::Array* entries) const;
};
