// Airpush: smart ads and all ads.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void startAirpushSmartAdsJNI(void);
void startAirpushAllAdsJNI(void);
}

class Airpush {
public:
    static void startAirpushSmartAds();
    static void startAirpushAllAds();
};
