// The decoders and the PNG encoder under Image, implemented by the backend
// (SDL_image, engine/backend/SdlImageCodec.cpp). Image has checked the
// format, the header's size and the data's completeness before it asks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "eng/Image.h"

namespace eng::codec {

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, row 0 at the top
};

// false on failure, with the reason for the log in error ("" when there is
// nothing to say).
bool decode(Image::Format format, const unsigned char* data, size_t n, Decoded& out, std::string& error);
// PNG bytes of w x h RGBA pixels; withoutAlpha writes RGB.
bool encodePng(int w, int h, const uint8_t* rgba, bool withoutAlpha, std::vector<unsigned char>& out,
               std::string& error);

}  // namespace eng::codec
