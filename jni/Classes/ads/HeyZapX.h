// Heyzap: interstitials and incentivised ads.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void HZ_InitInterstitialJNI(const char* tag, int number);
void HZ_ShowInterstitialJNI(const char* tag);
void HZ_InitIncentiveAdJNI(void);
void HZ_ShowIncentiveAdJNI(void);
}

class HeyZapX {
public:
    static void HZ_InitInterstitial(const char* tag, int number);
    static void HZ_ShowInterstitial(const char* tag);
    static void HZ_InitIncentiveAd();
    static void HZ_ShowIncentiveAd();
};
