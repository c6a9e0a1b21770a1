// The exported bridge functions of ViralX and the members that forward to them.
#include "bridges/ViralX.h"
#include "bridges/JavaCall.h"

extern "C" {

void viralShareJNI(const char* first, const char* second, const char* third) {
    bridge::callVoid(bridge::kAdsHandler, "viralShare", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     first, second, third);
}

void viralNewsletterJNI(void) { bridge::callVoid(bridge::kAdsHandler, "viralNewsletter", "()V"); }

}  // extern "C"

void ViralX::viralShare(const char* first, const char* second, const char* third) {
    viralShareJNI(first, second, third);
}
void ViralX::viralNewsletter() { viralNewsletterJNI(); }
