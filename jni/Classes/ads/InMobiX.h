// InMobi: slot ids travel as 64-bit Java longs.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void IM_initInterstitialJNI(const char* appId, long long slotId);
void IM_showInterstitialJNI(void);
void IM_refreshInterstitialJNI(void);
void IM_initBanenrJNI(const char* appId, long long slotId);
}

class InMobiX {
public:
    static void IM_initInterstitial(const char* appId, long long slotId);
    static void IM_showInterstitial();
    static void IM_refreshInterstitial();
    static void IM_initBanenr(const char* appId, long long slotId);
};
