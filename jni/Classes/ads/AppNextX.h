// AppNext: interstitials.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void AN_initInterstialJNI(void);
void AN_presentInterstialJNI(void);
}

class AppNextX {
public:
    static void AN_initInterstial();
    static void AN_presentInterstial();
};
