// The exported bridge functions of PlayHavenX and the members that forward to them.
#include "ads/PlayHavenX.h"
#include "bridges/JavaCall.h"

extern "C" {

void PH_InitalizeJNI(const char* token, const char* secret, const char* placement) {
    (void)token;   // not passed on
    (void)secret;  // not passed on
    bridge::callVoid(bridge::kAdsHandler, "initializePHInterstial", "(Ljava/lang/String;)V", placement);
}

void PM_ShowInterstialJNI(const char* placement) {
    bridge::callVoid(bridge::kAdsHandler, "showPMInterstial", "(Ljava/lang/String;)V", placement);
}

}  // extern "C"

void PlayHavenX::PH_Initalize(const char* token, const char* secret, const char* placement) {
    PH_InitalizeJNI(token, secret, placement);
}
void PlayHavenX::PM_ShowInterstial(const char* placement) { PM_ShowInterstialJNI(placement); }
