// Asking the player to rate the app.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void rateAppJNI(const char* text);
void autoRateAppJNI(const char* text);
}

class RateX {
public:
    static void rateApp(const char* text);
    static void autoRateApp(const char* text);
};
