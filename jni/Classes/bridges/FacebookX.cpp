// The exported bridge functions of FacebookX and the members that forward to them.
#include "bridges/FacebookX.h"
#include "bridges/JavaCall.h"

extern "C" {

void FB_postStoryjni(const char* text) {
    bridge::callVoid(bridge::kAdsHandler, "postFBStory", "(Ljava/lang/String;)V", text);
}

}  // extern "C"

void FacebookX::FB_postWithLatestImage(const char* text) { FB_postStoryjni(text); }
