// PlayHaven: the Java part holds its own token and secret, so only the placement goes over.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void PH_InitalizeJNI(const char* token, const char* secret, const char* placement);
void PM_ShowInterstialJNI(const char* placement);
}

class PlayHavenX {
public:
    static void PH_Initalize(const char* token, const char* secret, const char* placement);
    static void PM_ShowInterstial(const char* placement);
};
