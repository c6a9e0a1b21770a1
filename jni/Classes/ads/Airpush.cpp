// The exported bridge functions of Airpush and the members that forward to them.
#include "ads/Airpush.h"
#include "bridges/JavaCall.h"

extern "C" {

void startAirpushSmartAdsJNI(void) { bridge::callVoid(bridge::kAdsHandler, "startAirPushSmartAds", "()V"); }

void startAirpushAllAdsJNI(void) { bridge::callVoid(bridge::kAdsHandler, "startAirPushAllAds", "()V"); }

}  // extern "C"

void Airpush::startAirpushSmartAds() { startAirpushSmartAdsJNI(); }
void Airpush::startAirpushAllAds() { startAirpushAllAdsJNI(); }
