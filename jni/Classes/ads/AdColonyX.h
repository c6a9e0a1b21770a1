// AdColony: video ads; the Java part knows its zone, so only the app id goes over.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void ac_initializeJNI(const char* appId, const char* zone);
void ac_playVideoAdJNI(const char* zone);
}

class AdColonyX {
public:
    static void initialize(const char* appId, const char* zone);
    static void playVideoAd(const char* zone);
};
