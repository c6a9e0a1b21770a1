// The exported bridge functions of MobileCoreX and the members that forward to them.
#include "ads/MobileCoreX.h"
#include "bridges/JavaCall.h"

extern "C" {

void MC_showStickeezJNI(void) { bridge::callVoid(bridge::kAdsHandler, "showMobileCoreStickeez", "()V"); }

void MC_presentInterstialJNI(void) { bridge::callVoid(bridge::kAdsHandler, "showMobileCoreInterstitial", "()V"); }

}  // extern "C"

void MobileCoreX::MC_showStickeez() { MC_showStickeezJNI(); }
void MobileCoreX::MC_presentInterstial() { MC_presentInterstialJNI(); }
