// The exported bridge functions of FlurryX and the members that forward to them.
#include "ads/FlurryX.h"
#include "bridges/JavaCall.h"

extern "C" {

// With C linkage the symbol carries neither class nor parameter types, so this plain name must
// stay unique among the C functions of the whole library.
void startSessionJNI(const char* apiKey) {
    bridge::callVoid(bridge::kAdsHandler, "flurryStartSession", "(Ljava/lang/String;)V", apiKey);
}

// Just the event's name crosses to Java; the signature leaves no place for event parameters.
void logEventJNI(const char* name) {
    bridge::callVoid(bridge::kAdsHandler, "flurryLogEvent", "(Ljava/lang/String;)V", name);
}

void initializeAdsJNI(void) { bridge::callVoid(bridge::kAdsHandler, "flurryAdsInitializeAds", "()V"); }

// The space is passed on as given and not remembered here, so displayAdsForSpaceJNI() has to be
// given its name again.
void fetchAdsForSpaceJNI(const char* space) {
    bridge::callVoid(bridge::kAdsHandler, "flurryAdsFetchAdsForSpace", "(Ljava/lang/String;)V", space);
}

void displayAdsForSpaceJNI(const char* space) {
    bridge::callVoid(bridge::kAdsHandler, "flurryAdsDisplayAdsForSpace", "(Ljava/lang/String;)V", space);
}

void removeAdsForSapceJNI(const char* space) {
    bridge::callVoid(bridge::kAdsHandler, "flurryAdsForSpaceJNI", "(Ljava/lang/String;)V", space);
}

}  // extern "C"

void FlurryX::startSession(const char* apiKey) { startSessionJNI(apiKey); }
// Returns nothing, so a caller can't learn from it whether the event was recorded.
void FlurryX::logEvent(const char* name) { logEventJNI(name); }
void FlurryX::initializeAds() { initializeAdsJNI(); }
void FlurryX::fetchAdsForSpace(const char* space) { fetchAdsForSpaceJNI(space); }
void FlurryX::displayAdsForSpace(const char* space) { displayAdsForSpaceJNI(space); }
void FlurryX::removeAdsForSapce(const char* space) { removeAdsForSapceJNI(space); }
