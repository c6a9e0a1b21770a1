// The exported bridge functions of AppNextX and the members that forward to them.
#include "ads/AppNextX.h"
#include "bridges/JavaCall.h"

extern "C" {

void AN_initInterstialJNI(void) { bridge::callVoid(bridge::kAdsHandler, "initAppNextInterstitial", "()V"); }

void AN_presentInterstialJNI(void) { bridge::callVoid(bridge::kAdsHandler, "showAppNextInterstitial", "()V"); }

}  // extern "C"

void AppNextX::AN_initInterstial() { AN_initInterstialJNI(); }
void AppNextX::AN_presentInterstial() { AN_presentInterstialJNI(); }
