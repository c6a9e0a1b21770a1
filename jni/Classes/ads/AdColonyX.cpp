// The exported bridge functions of AdColonyX and the members that forward to them.
#include "ads/AdColonyX.h"
#include "bridges/JavaCall.h"

extern "C" {

void ac_initializeJNI(const char* appId, const char* zone) {
    (void)zone;  // not passed on
    bridge::callVoid(bridge::kAdsHandler, "adcolonyInitialize", "(Ljava/lang/String;)V", appId);
}

void ac_playVideoAdJNI(const char* zone) {
    bridge::callVoid(bridge::kAdsHandler, "adcolonyPlayVideo", "(Ljava/lang/String;)V", zone);
}

}  // extern "C"

void AdColonyX::initialize(const char* appId, const char* zone) { ac_initializeJNI(appId, zone); }
void AdColonyX::playVideoAd(const char* zone) { ac_playVideoAdJNI(zone); }
