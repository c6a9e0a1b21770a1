// Tapjoy: the connection is made by the app's own activity class.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void requestTapjoyConnectJNI(const char* appId, const char* secretKey);
}

class TapjoyX {
public:
    static void requestTapjoyConnect(const char* appId, const char* secretKey);
};
