// Vungle: video ads.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void initializeJNI(const char* appId);
void stopJNI(void);
void playVideoAdJNI(void);
void playIncentivizedVungleAdJNI(void);
}

class VungleX {
public:
    static void initialize(const char* appId);
    static void stop();
    static void playVideoAd();
    static void playIncentivizedVungleAd();
};
