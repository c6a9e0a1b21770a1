// Saving an image file to the photo gallery; the Java part reads the size from the file.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void saveScreenshotToGalleryJNI(const char* path, int width, int height);
}

class ScreenshotX {
public:
    static void saveScreenshotToGallery(const char* path, int width, int height);
};
