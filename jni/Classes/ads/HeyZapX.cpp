// The exported bridge functions of HeyZapX and the members that forward to them.
#include "ads/HeyZapX.h"
#include "bridges/JavaCall.h"

extern "C" {

// The arguments must follow the order of the signature: the String first, then I, a Java int. A
// call with "main" and 3 passes exactly those two values on.
void HZ_InitInterstitialJNI(const char* tag, int number) {
    bridge::callVoid(bridge::kAdsHandler, "initHZInterstitial", "(Ljava/lang/String;I)V", tag, number);
}

void HZ_ShowInterstitialJNI(const char* tag) {
    bridge::callVoid(bridge::kAdsHandler, "showHZInterstitial", "(Ljava/lang/String;)V", tag);
}

// Takes no tag, unlike the interstitial pair, so there is no way to tell incentive ads apart
// through this call.
void HZ_InitIncentiveAdJNI(void) { bridge::callVoid(bridge::kAdsHandler, "initHZIncentivizedAd", "()V"); }

void HZ_ShowIncentiveAdJNI(void) { bridge::callVoid(bridge::kAdsHandler, "showHZIncentivizedAd", "()V"); }

}  // extern "C"

void HeyZapX::HZ_InitInterstitial(const char* tag, int number) { HZ_InitInterstitialJNI(tag, number); }
void HeyZapX::HZ_ShowInterstitial(const char* tag) { HZ_ShowInterstitialJNI(tag); }
void HeyZapX::HZ_InitIncentiveAd() { HZ_InitIncentiveAdJNI(); }
void HeyZapX::HZ_ShowIncentiveAd() { HZ_ShowIncentiveAdJNI(); }
