// Image decoding (PNG, JPEG, TIFF; format from the first bytes) to straight
// RGBA, and saving as PNG. Truncated or hostile data fails cleanly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "eng/Object.h"

namespace eng {

class Image : public Object {
public:
    enum class Format { Unknown, Png, Jpeg, Tiff };
    static Format detectFormat(const unsigned char* data, size_t n);
    // The picture's size as its header states it, without decoding: false
    // when the format is unknown or the header damaged or cut off.
    static bool readSize(const unsigned char* data, size_t n, int& width, int& height);
    static Image* create();
    bool initWithImageData(const unsigned char* data, size_t n);
    bool initWithImageFile(const std::string& path);  // through Files
    bool initWithRGBA(int w, int h, const uint8_t* rgba);
    int getWidth() const { return w_; }
    int getHeight() const { return h_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }  // row 0 at the top
    std::vector<uint8_t>& rgba() { return rgba_; }
    // PNG; withoutAlpha writes RGB (8 bit per channel).
    bool saveToFile(const std::string& path, bool withoutAlpha = true) const;
    static constexpr int kMaxDimension = 8192;

private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace eng
