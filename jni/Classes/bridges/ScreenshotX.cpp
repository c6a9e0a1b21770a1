// The exported bridge functions of ScreenshotX and the members that forward to them.
#include "bridges/ScreenshotX.h"
#include "bridges/JavaCall.h"

extern "C" {

void saveScreenshotToGalleryJNI(const char* path, int width, int height) {
    (void)width;   // not passed on
    (void)height;  // not passed on
    bridge::callVoid(bridge::kAdsHandler, "saveScreenshotToGallery", "(Ljava/lang/String;)V", path);
}

}  // extern "C"

void ScreenshotX::saveScreenshotToGallery(const char* path, int width, int height) {
    saveScreenshotToGalleryJNI(path, width, height);
}
