// The exported bridge functions of StartAppX and the members that forward to them.
#include "ads/StartAppX.h"
#include "bridges/JavaCall.h"

extern "C" {

void SA_initInterstialJNI(void) { bridge::callVoid(bridge::kAdsHandler, "initStartAppInterstitial", "()V"); }

void SA_presentInterstialJNI(void) { bridge::callVoid(bridge::kAdsHandler, "showStartAppInterstitial", "()V"); }

}  // extern "C"

void StartAppX::SA_initInterstial() { SA_initInterstialJNI(); }
void StartAppX::SA_presentInterstial() { SA_presentInterstialJNI(); }
