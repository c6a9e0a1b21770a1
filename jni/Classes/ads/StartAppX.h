// StartApp: interstitials.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void SA_initInterstialJNI(void);
void SA_presentInterstialJNI(void);
}

class StartAppX {
public:
    static void SA_initInterstial();
    static void SA_presentInterstial();
};
