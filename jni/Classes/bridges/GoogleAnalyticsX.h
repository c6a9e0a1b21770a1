// The game's only analytics interface: no state, no buffering, no waiting.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void GA_initServicesJNI(const char* trackingId);
void GA_sendScreenMeasurementJNI(const char* screenName);
void GA_sendEventJNI(const char* category, const char* action, const char* label);
}

class GoogleAnalyticsX {
public:
    static void GA_initServices(const char* trackingId);
    static void GA_sendScreenMeasurement(const char* screenName);
    static void GA_sendEvent(const char* category, const char* action, const char* label);
};
