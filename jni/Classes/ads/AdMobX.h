// AdMob: interstitials and banners in the Java part.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void AM_initInterstialJNI(const char* unitId);
void AM_presentInterstialJNI(void);
void AM_initBannerJNI(const char* unitId, int number);
void AM_hideBannerJNI(void);
}

class AdMobX {
public:
    static void AM_initInterstial(const char* unitId);
    static void AM_presentInterstial();
    static void AM_initBanner(const char* unitId, int number);
    static void AM_hideBanner();
};
