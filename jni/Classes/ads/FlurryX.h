// Flurry: analytics session and ads by ad space.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void startSessionJNI(const char* apiKey);
void logEventJNI(const char* name);
void initializeAdsJNI(void);
void fetchAdsForSpaceJNI(const char* space);
void displayAdsForSpaceJNI(const char* space);
void removeAdsForSapceJNI(const char* space);
}

class FlurryX {
public:
    static void startSession(const char* apiKey);
    static void logEvent(const char* name);
    static void initializeAds();
    static void fetchAdsForSpace(const char* space);
    static void displayAdsForSpace(const char* space);
    static void removeAdsForSapce(const char* space);
};
