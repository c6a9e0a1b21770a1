// The exported bridge functions of RateX and the members that forward to them.
#include "bridges/RateX.h"
#include "bridges/JavaCall.h"

extern "C" {

void rateAppJNI(const char* text) { bridge::callVoid(bridge::kAdsHandler, "rateApp", "(Ljava/lang/String;)V", text); }

void autoRateAppJNI(const char* text) {
    bridge::callVoid(bridge::kAdsHandler, "autoRateApp", "(Ljava/lang/String;)V", text);
}

}  // extern "C"

void RateX::rateApp(const char* text) { rateAppJNI(text); }
void RateX::autoRateApp(const char* text) { autoRateAppJNI(text); }
