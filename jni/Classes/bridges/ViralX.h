// Sharing and newsletter sign-up.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void viralShareJNI(const char* first, const char* second, const char* third);
void viralNewsletterJNI(void);
}

class ViralX {
public:
    static void viralShare(const char* first, const char* second, const char* third);
    static void viralNewsletter();
};
