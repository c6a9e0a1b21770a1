// MobileCore: stickeez and interstitials.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void MC_showStickeezJNI(void);
void MC_presentInterstialJNI(void);
}

class MobileCoreX {
public:
    static void MC_showStickeez();
    static void MC_presentInterstial();
};
