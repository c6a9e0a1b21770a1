// Image decoding: PNG, JPEG and TIFF bytes from anywhere either decode into
// a bounded RGBA picture of the stated size or fail cleanly.
#include <cstdio>
#include <cstdlib>
#include "FuzzSupport.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        if (!std::getenv("FUZZ_VERBOSE")) eng::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    eng::Image::detectFormat(data, size);
    eng::Image* img = eng::Image::create();
    if (img->initWithImageData(data, size)) {
        int w = img->getWidth(), h = img->getHeight();
        bool sane = w >= 1 && h >= 1 && w <= eng::Image::kMaxDimension && h <= eng::Image::kMaxDimension &&
                    img->rgba().size() == size_t(w) * size_t(h) * 4;
        if (!sane) {
            std::fprintf(stderr, "image: decoded %d x %d with %zu bytes\n", w, h, img->rgba().size());
            std::abort();
        }
    }
    eng::AutoreleasePool::instance().drain();
    return 0;
}
