// The exported bridge functions of AdMobX and the members that forward to them.
#include "ads/AdMobX.h"
#include "bridges/JavaCall.h"

extern "C" {

// The signature declares one String and no result, so unitId must stay the sole argument after it.
void AM_initInterstialJNI(const char* unitId) {
    bridge::callVoid(bridge::kAdsHandler, "adMobInitializeInterstaial", "(Ljava/lang/String;)V", unitId);
}

void AM_presentInterstialJNI(void) { bridge::callVoid(bridge::kAdsHandler, "adMobPresentInterstaial", "()V"); }

// The Java signature has room for the unit id alone, so calls that differ just in number, say 1
// and 2, make the same Java call.
void AM_initBannerJNI(const char* unitId, int number) {
    (void)number;  // not passed on
    bridge::callVoid(bridge::kAdsHandler, "adMobInitializeBanner", "(Ljava/lang/String;)V", unitId);
}

void AM_hideBannerJNI(void) { bridge::callVoid(bridge::kAdsHandler, "adMobHideBanner", "()V"); }

}  // extern "C"

void AdMobX::AM_initInterstial(const char* unitId) { AM_initInterstialJNI(unitId); }
// Nothing comes back from the Java call, so the caller can't tell from here whether an ad
// appeared.
void AdMobX::AM_presentInterstial() { AM_presentInterstialJNI(); }
void AdMobX::AM_initBanner(const char* unitId, int number) { AM_initBannerJNI(unitId, number); }
void AdMobX::AM_hideBanner() { AM_hideBannerJNI(); }
