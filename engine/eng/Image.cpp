// Image decoding to straight RGBA (row 0 at the top) and PNG saving. The
// dimensions are read from the header before any decoder runs, so a tiny
// hostile file cannot make us allocate gigabytes.
#include "eng/Image.h"

#include <climits>
#include <cstring>

#include "eng/Files.h"
#include "eng/ImageCodec.h"
#include "eng/Log.h"

namespace eng {

namespace {

// These four readers check no bounds, so the caller must know that the bytes are there. Each byte
// is widened to uint32_t before its shift, because a top byte of 0x80 or more shifted by 24 as a
// plain int would reach the sign bit.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t le32(const unsigned char* p) {
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}
uint32_t le16(const unsigned char* p) { return (uint32_t(p[1]) << 8) | p[0]; }

bool pngSize(const unsigned char* d, size_t n, uint32_t& w, uint32_t& h) {
    // 24 bytes cover the 8-byte signature, the first chunk's length and type, and the width and
    // height that open its data, so both reads below stay inside.
    if (n < 24 || memcmp(d + 12, "IHDR", 4) != 0) return false;
    w = be32(d + 16);
    h = be32(d + 20);
    return true;
}

// Every chunk must lie wholly inside the data, up to IEND: the decoder is
// never handed a cut-off file to read past.
bool pngComplete(const unsigned char* d, size_t n) {
    size_t i = 8;
    while (i + 12 <= n) {
        uint32_t len = be32(d + i);
        // The loop condition keeps n - i - 12 from wrapping below zero. The 12 is a chunk's
        // length, type and checksum: with n = 45 and an empty IEND at i = 33, the room left is 0
        // and a len of 0 just fits.
        if (len > 0x7FFFFFFFu || len > n - i - 12) return false;
        bool end = memcmp(d + i + 4, "IEND", 4) == 0;
        i += 12 + len;
        if (end) return true;
    }
    return false;
}

bool jpegSize(const unsigned char* d, size_t n, uint32_t& w, uint32_t& h) {
    // Starts after the two-byte start marker and hops from segment to segment until a frame header
    // gives the size.
    size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) return false;
        while (i < n && d[i] == 0xFF) ++i;  // fill bytes
        if (i >= n) return false;
        unsigned char m = d[i++];
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;  // markers without a length
        if (m == 0xD9 || m == 0xDA) return false;             // no frame header before the data
        if (i + 2 > n) return false;
        size_t len = be16(d + i);
        // The length counts its own two bytes, so less than 2 is damage. Since i stands on the
        // length field, adding len lands on the next marker: a segment of 16 at i = 4 leads to 20.
        if (len < 2 || i + len > n) return false;
        // C4, C8 and CC lie in the frame header range but do not start a frame, so their contents
        // must not be read as a size.
        bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            // Length (2), precision (1), height (2) and width (2) make 7; height comes before
            // width.
            if (len < 7) return false;
            h = be16(d + i + 3);
            w = be16(d + i + 5);
            return true;
        }
        i += len;
    }
    return false;
}

bool tiffSize(const unsigned char* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 8) return false;
    // One byte is enough, as detectFormat has already matched the whole "II" or "MM" mark.
    bool le = d[0] == 'I';
    auto r16 = [&](size_t o) { return le ? le16(d + o) : be16(d + o); };
    auto r32 = [&](size_t o) { return le ? le32(d + o) : be32(d + o); };
    size_t ifd = r32(4);
    if (ifd < 8 || ifd + 2 > n) return false;
    size_t count = r16(ifd);
    bool gotW = false, gotH = false, gotSamples = false;
    for (size_t k = 0; k < count; ++k) {
        size_t e = ifd + 2 + k * 12;
        // Checked per entry, so an inflated count ends in failure as soon as the table runs off
        // the data.
        if (e + 12 > n) return false;
        uint32_t tag = r16(e), type = r16(e + 2);
        if (tag != 256 && tag != 257 && tag != 277) continue;
        uint32_t v;
        // A 16-bit value sits in the first two bytes of its four-byte field in either byte order.
        // A big-endian 640 is stored as 02 80 00 00, which r32 would read as 41943040.
        if (type == 3) v = r16(e + 8);
        else if (type == 4) v = r32(e + 8);
        else return false;
        // A repeated tag leaves the decoder free to take another value than
        // the one checked here (a width of 2 checked, 33795 decoded).
        bool& seen = tag == 256 ? gotW : tag == 257 ? gotH : gotSamples;
        if (seen) return false;
        seen = true;
        if (tag == 277) {
            // The decoder's line buffers grow with the samples per pixel:
            // thousands of them make a tiny file ask for gigabytes.
            if (v == 0 || v > 8) return false;
            continue;
        }
        (tag == 256 ? w : h) = v;
    }
    // The samples tag may be absent, but a size needs both dimensions.
    return gotW && gotH;
}

}  // namespace

Image::Format Image::detectFormat(const unsigned char* d, size_t n) {
    if (!d) return Format::Unknown;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 8 && memcmp(d, png, 8) == 0) return Format::Png;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::Jpeg;
    if (n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                   (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)))
        return Format::Tiff;
    return Format::Unknown;
}

bool Image::readSize(const unsigned char* data, size_t n, int& width, int& height) {
    width = height = 0;
    Format f = detectFormat(data, n);
    if (f == Format::Unknown) return false;
    uint32_t w = 0, h = 0;
    bool sized = f == Format::Png    ? pngSize(data, n, w, h)
                 : f == Format::Jpeg ? jpegSize(data, n, w, h)
                                     : tiffSize(data, n, w, h);
    // Values above INT_MAX would not survive the casts below. kMaxDimension is not applied, so a
    // size reported here may still be refused by initWithImageData.
    if (!sized || w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

Image* Image::create() {
    auto* img = new Image();
    img->autorelease();
    return img;
}

bool Image::initWithImageData(const unsigned char* data, size_t n) {
    // Emptied first, so that every failure below leaves a 0 x 0 image and not the previous
    // picture.
    w_ = h_ = 0;
    rgba_.clear();
    Format f = detectFormat(data, n);
    if (f == Format::Unknown) {
        log("Image: unknown image format (%zu bytes)", n);
        return false;
    }
    if (n > INT_MAX) {
        log("Image: image data too large (%zu bytes)", n);
        return false;
    }
    uint32_t w = 0, h = 0;
    bool sized = f == Format::Png    ? pngSize(data, n, w, h)
                 : f == Format::Jpeg ? jpegSize(data, n, w, h)
                                     : tiffSize(data, n, w, h);
    if (sized && f == Format::Png && !pngComplete(data, n)) {
        log("Image: truncated PNG data");
        return false;
    }
    if (!sized) {
        log("Image: damaged or truncated image header");
        return false;
    }
    // At the limit, 8192 x 8192 pixels of 4 bytes come to 256 MiB of RGBA.
    if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) {
        log("Image: refused image of %u x %u pixels (limit %d)", w, h, kMaxDimension);
        return false;
    }
    codec::Decoded d;
    std::string error;
    if (!codec::decode(f, data, n, d, error)) {
        if (!error.empty()) log("Image: %s", error.c_str());
        return false;
    }
    // The decoder reads the size for itself, so its answer is held to the same limit; it is this
    // size, not the header's, that is kept.
    if (d.width <= 0 || d.height <= 0 || d.width > kMaxDimension || d.height > kMaxDimension) {
        log("Image: refused image of %d x %d pixels (limit %d)", d.width, d.height, kMaxDimension);
        return false;
    }
    w_ = d.width;
    h_ = d.height;
    rgba_ = std::move(d.rgba);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    bool ok = false;
    std::vector<unsigned char> d = Files::instance()->getFileData(path, &ok);
    if (!ok) {
        w_ = h_ = 0;
        rgba_.clear();
        return false;
    }
    return initWithImageData(d.data(), d.size());
}

bool Image::initWithRGBA(int w, int h, const uint8_t* rgba) {
    // Unlike the loading methods, a refusal here leaves the current picture as it was. The caller
    // must supply w * h * 4 readable bytes from outside this image's own buffer, which assign may
    // overwrite or reallocate.
    if (!rgba || w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) return false;
    w_ = w;
    h_ = h;
    rgba_.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    return true;
}

bool Image::saveToFile(const std::string& path, bool withoutAlpha) const {
    // The non-const rgba() lets callers resize the buffer, so it must match the dimensions before
    // the encoder reads it: 2 x 3 pixels need exactly 24 bytes.
    if (path.empty() || w_ <= 0 || h_ <= 0 || rgba_.size() != static_cast<size_t>(w_) * h_ * 4) return false;
    std::vector<unsigned char> bytes;
    std::string error;
    if (!codec::encodePng(w_, h_, rgba_.data(), withoutAlpha, bytes, error)) {
        log("Image: cannot encode PNG for %s: %s", path.c_str(), error.c_str());
        return false;
    }
    // The PNG is complete in memory by now, so a failed encode never touches an existing file.
    return Files::instance()->writeFile(path, bytes.data(), bytes.size());
}

}  // namespace eng
