// The exported bridge functions of VungleX and the members that forward to them.
#include "ads/VungleX.h"
#include "bridges/JavaCall.h"

extern "C" {

void initializeJNI(const char* appId) {
    bridge::callVoid(bridge::kAdsHandler, "initializeVungle", "(Ljava/lang/String;)V", appId);
}

void stopJNI(void) { bridge::callVoid(bridge::kAdsHandler, "stopVungleAd", "()V"); }

void playVideoAdJNI(void) { bridge::callVoid(bridge::kAdsHandler, "playVungleAd", "()V"); }

void playIncentivizedVungleAdJNI(void) { bridge::callVoid(bridge::kAdsHandler, "playIncentivizedVungleAd", "()V"); }

}  // extern "C"

void VungleX::initialize(const char* appId) { initializeJNI(appId); }
void VungleX::stop() { stopJNI(); }
void VungleX::playVideoAd() { playVideoAdJNI(); }
void VungleX::playIncentivizedVungleAd() { playIncentivizedVungleAdJNI(); }
