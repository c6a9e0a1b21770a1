// The exported bridge functions of LeadboltX and the members that forward to them.
#include "ads/LeadboltX.h"
#include "bridges/JavaCall.h"

extern "C" {

// The section id goes over unchanged, and no copy is kept on this side; each later call that needs
// one must be given it again.
void startAdsJNI(const char* sectionId) {
    bridge::callVoid(bridge::kAdsHandler, "startLeadBoltServices", "(Ljava/lang/String;)V", sectionId);
}

// Takes no section id, so the caller can't choose which banner to hide.
void hideBannerAdsJNI(void) { bridge::callVoid(bridge::kAdsHandler, "hideLeadBoltBannerAd", "()V"); }

void startNotificationAdsJNI(const char* sectionId) {
    bridge::callVoid(bridge::kAdsHandler, "startLeadBoltPushServices", "(Ljava/lang/String;)V", sectionId);
}

// Pausing and resuming keep no flag here, so repeated or unpaired calls are all forwarded to Java.
void pauseNotificationAdsJNI(const char* sectionId) {
    bridge::callVoid(bridge::kAdsHandler, "pauseLeadBoltPushServices", "(Ljava/lang/String;)V", sectionId);
}

void resumeNotificationAdsJNI(const char* sectionId) {
    bridge::callVoid(bridge::kAdsHandler, "resumeLeadBoltPushServices", "(Ljava/lang/String;)V", sectionId);
}

void startAppWallAdsJNI(const char* sectionId) {
    bridge::callVoid(bridge::kAdsHandler, "startLeadBoltAppWallServices", "(Ljava/lang/String;)V", sectionId);
}

}  // extern "C"

// The constructor is private, so outside code gets its object here. The local static is
// initialised once even if threads race, and the object is never deleted, which keeps the pointer
// valid until the process ends.
LeadboltX* LeadboltX::sharedLeadboltX() {
    static LeadboltX* shared = new LeadboltX();
    return shared;
}

// The members read no object state; they exist on an instance just to give callers the
// shared-object style.
void LeadboltX::startAds(const char* sectionId) { startAdsJNI(sectionId); }
void LeadboltX::hideBannerAds() { hideBannerAdsJNI(); }
void LeadboltX::startNotificationAds(const char* sectionId) { startNotificationAdsJNI(sectionId); }
void LeadboltX::pauseNotificationAds(const char* sectionId) { pauseNotificationAdsJNI(sectionId); }
void LeadboltX::resumeNotificationAds(const char* sectionId) { resumeNotificationAdsJNI(sectionId); }
void LeadboltX::startAppWallAds(const char* sectionId) { startAppWallAdsJNI(sectionId); }
