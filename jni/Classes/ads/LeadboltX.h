// Leadbolt: banner, notification and app-wall ads by section id. Called on the shared object of sharedLeadboltX().
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

#include "eng/Engine.h"

extern "C" {
void startAdsJNI(const char* sectionId);
void hideBannerAdsJNI(void);
void startNotificationAdsJNI(const char* sectionId);
void pauseNotificationAdsJNI(const char* sectionId);
void resumeNotificationAdsJNI(const char* sectionId);
void startAppWallAdsJNI(const char* sectionId);
}

class LeadboltX : public eng::Object {
public:
    // A process-wide empty object, created on first use.
    static LeadboltX* sharedLeadboltX();
    void startAds(const char* sectionId);
    void hideBannerAds();
    void startNotificationAds(const char* sectionId);
    void pauseNotificationAds(const char* sectionId);
    void resumeNotificationAds(const char* sectionId);
    void startAppWallAds(const char* sectionId);

private:
    LeadboltX() = default;
};
