// The exported bridge functions of InMobiX and the members that forward to them.
#include "ads/InMobiX.h"
#include "bridges/JavaCall.h"

extern "C" {

// J in the signature is a 64-bit Java long. The parameter is long long because plain long has 32
// bits on 32-bit Android, where an id above 2147483647 would not fit.
void IM_initInterstitialJNI(const char* appId, long long slotId) {
    bridge::callVoid(bridge::kAdsHandler, "IM_InitInterstitial", "(Ljava/lang/String;J)V", appId, slotId);
}

// Carries no ids, and none are stored on the native side, so showing can't pick a slot from here.
void IM_showInterstitialJNI(void) { bridge::callVoid(bridge::kAdsHandler, "IM_ShowInterstitial", "()V"); }

void IM_refreshInterstitialJNI(void) { bridge::callVoid(bridge::kAdsHandler, "IM_RefreshInterstitial", "()V"); }

// Same argument order as for the interstitial: app id, then slot id.
void IM_initBanenrJNI(const char* appId, long long slotId) {
    bridge::callVoid(bridge::kAdsHandler, "IM_InitBanner", "(Ljava/lang/String;J)V", appId, slotId);
}

}  // extern "C"

void InMobiX::IM_initInterstitial(const char* appId, long long slotId) { IM_initInterstitialJNI(appId, slotId); }
void InMobiX::IM_showInterstitial() { IM_showInterstitialJNI(); }
void InMobiX::IM_refreshInterstitial() { IM_refreshInterstitialJNI(); }
void InMobiX::IM_initBanenr(const char* appId, long long slotId) { IM_initBanenrJNI(appId, slotId); }
