// Posting a story with the latest image.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void FB_postStoryjni(const char* text);
}

class FacebookX {
public:
    static void FB_postWithLatestImage(const char* text);
};
