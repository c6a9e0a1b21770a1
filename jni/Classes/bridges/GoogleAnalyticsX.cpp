// The exported bridge functions of GoogleAnalyticsX and the members that forward to them.
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/JavaCall.h"

extern "C" {

void GA_initServicesJNI(const char* trackingId) {
    // callVoid reports nothing back, so the caller can't tell a started service from a Java class
    // that lacks GAStartServices.
    bridge::callVoid(bridge::kAdsHandler, "GAStartServices", "(Ljava/lang/String;)V", trackingId);
}

void GA_sendScreenMeasurementJNI(const char* screenName) {
    bridge::callVoid(bridge::kAdsHandler, "GASendScreenMeasure", "(Ljava/lang/String;)V", screenName);
}

void GA_sendEventJNI(const char* category, const char* action, const char* label) {
    // The signature's three String entries must match the texts in number and order: category,
    // action and label travel as values[0] to values[2], and JNI does not check them against it.
    bridge::callVoid(bridge::kAdsHandler, "GASendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     category, action, label);
}

}  // extern "C"

void GoogleAnalyticsX::GA_initServices(const char* trackingId) { GA_initServicesJNI(trackingId); }
void GoogleAnalyticsX::GA_sendScreenMeasurement(const char* screenName) { GA_sendScreenMeasurementJNI(screenName); }
// Java receives its own strings, so the three pointers need to stay valid only until this returns.
void GoogleAnalyticsX::GA_sendEvent(const char* category, const char* action, const char* label) {
    GA_sendEventJNI(category, action, label);
}
