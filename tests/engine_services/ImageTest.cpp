// Image decoding and PNG saving: fixtures are made here (SDL_image encoders
// and a hand-built TIFF), then decoded through the engine's Image.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "eng/Files.h"
#include "eng/Image.h"
#include "eng/Log.h"

using eng::Image;

namespace {

// 3 x 2 pixels, every one different, with partial alpha; row 0 is the top.
const uint8_t kPixels[3 * 2 * 4] = {
    255, 0, 0, 255, /**/ 0, 255, 0, 128, /**/ 0, 0, 255, 0, 10, 20, 30, 255, /**/ 200, 100, 50, 255, /**/ 1, 2, 3, 64,
};

// Encodes by way of a file in a new temporary folder and reads the bytes back. An empty result
// means that saving failed, so callers check for it before using the bytes.
std::vector<unsigned char> encode(const uint8_t* rgba, int w, int h, bool jpeg) {
    // The surface borrows the pixels and does not copy them, so rgba must outlive it;
    // SDL_FreeSurface leaves them alone. The const_cast is needed because SDL takes a non-const
    // pointer, although saving just reads. A row is w * 4 bytes with no padding.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<unsigned char> out;
    std::string path = salon_test::makeTempDir("salon-img") + (jpeg ? "f.jpg" : "f.png");
    int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 100) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return out;
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    return out;
}

// An uncompressed 8-bit RGB TIFF, little or big endian.
std::vector<unsigned char> tiff(const uint8_t* rgba, int w, int h, bool bigEndian, uint32_t claimedWidth = 0) {
    // Layout: header, one directory, the three sample depths, then a single strip of pixels. A
    // non-zero claimedWidth changes the width written in the directory but not the pixel data,
    // which makes a file that lies about its size.
    std::vector<unsigned char> d;
    // Bytes are produced by shifting, so the output does not depend on the byte order of the
    // machine running the test.
    auto u16 = [&](uint32_t v) {
        if (bigEndian) d.insert(d.end(), {uint8_t(v >> 8), uint8_t(v)});
        else d.insert(d.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto u32 = [&](uint32_t v) {
        if (bigEndian) d.insert(d.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        else d.insert(d.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    // Offsets from the start of the file: 8 header bytes, a 2-byte count, 10 entries of 12 bytes
    // and a 4-byte link put the sample depths at 134 and the pixels at 140. A 3 x 2 image ends at
    // 158. Adding an entry means raising the count here, or both offsets are wrong.
    const uint32_t entries = 10, bpsAt = 8 + 2 + entries * 12 + 4, dataAt = bpsAt + 6;
    if (bigEndian) d.insert(d.end(), {'M', 'M'});
    else d.insert(d.end(), {'I', 'I'});
    u16(42);
    u32(8);
    u16(entries);
    // An entry takes 12 bytes, and a single 16-bit value sits at the start of its 4-byte field. In
    // big endian order a 3 must be 00 03 00 00; written as a 32-bit number it would be 00 00 00 03
    // and read back as 0.
    auto entry = [&](uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else u32(value);
    };
    // Type 4 is a 32-bit number and type 3 a 16-bit one. Entries must stay in ascending order of
    // their tags, as TIFF requires.
    entry(256, claimedWidth ? 4 : 3, 1, claimedWidth ? claimedWidth : uint32_t(w));
    entry(257, 3, 1, h);
    // Three 16-bit depths need 6 bytes and do not fit into the 4-byte value field, so the entry
    // holds their offset instead.
    entry(258, 3, 3, bpsAt);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, dataAt);
    entry(277, 3, 1, 3);
    entry(278, 3, 1, h);
    entry(279, 4, 1, w * h * 3);
    entry(284, 3, 1, 1);
    // A zero link marks this directory as the last one.
    u32(0);
    u16(8);
    u16(8);
    u16(8);
    for (int i = 0; i < w * h; ++i)
        d.insert(d.end(), {rgba[size_t(i) * 4], rgba[size_t(i) * 4 + 1], rgba[size_t(i) * 4 + 2]});
    return d;
}

bool decode(const std::vector<unsigned char>& d, Image& img) { return img.initWithImageData(d.data(), d.size()); }

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = salon_test::makeTempDir("salon-image");
        // Many inputs here are meant to fail, so log output to stderr is switched off. The switch
        // is global, hence TearDown turns it back on.
        eng::setLogToStderr(false);
    }
    void TearDown() override {
        eng::setLogToStderr(true);
        salon_test::removeTree(dir);
    }
    std::string dir;
};

// Valid signatures stand next to near misses: a PNG signature one byte short, a JPEG start with
// two bytes where three are needed, and "II" followed by 42 in the wrong byte order.
TEST(ImageFormat, DetectedFromTheFirstBytes) {
    struct Case {
        std::vector<unsigned char> bytes;
        Image::Format f;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, Image::Format::Png},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, Image::Format::Unknown},
        {{0xFF, 0xD8, 0xFF, 0xE0}, Image::Format::Jpeg},
        {{0xFF, 0xD8}, Image::Format::Unknown},
        {{'I', 'I', 42, 0}, Image::Format::Tiff},
        {{'M', 'M', 0, 42}, Image::Format::Tiff},
        {{'I', 'I', 0, 42}, Image::Format::Unknown},
        {{'G', 'I', 'F', '8', '9', 'a'}, Image::Format::Unknown},
        {{}, Image::Format::Unknown},
    };
    for (auto& c : cases) EXPECT_EQ(Image::detectFormat(c.bytes.data(), c.bytes.size()), c.f);
    // A null pointer must give Unknown even when the length claims 8 bytes.
    EXPECT_EQ(Image::detectFormat(nullptr, 8), Image::Format::Unknown);
}

TEST_F(ImageTest, PngAndTiffDecodeExactlyToStraightRgbaTopRowFirst) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool hasAlpha;
    } cases[] = {
        {"png", encode(kPixels, 3, 2, false), true},
        {"tiff little endian", tiff(kPixels, 3, 2, false), false},
        {"tiff big endian", tiff(kPixels, 3, 2, true), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        Image img;
        ASSERT_TRUE(decode(c.bytes, img));
        ASSERT_EQ(img.getWidth(), 3);
        ASSERT_EQ(img.getHeight(), 2);
        ASSERT_EQ(img.rgba().size(), 24u);
        for (int i = 0; i < 6; ++i) {
            // Colours must not be multiplied by alpha: the green pixel has alpha 128 and must keep
            // 255, where premultiplying would give 128. The blue one keeps its 255 even at alpha
            // 0.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(img.rgba()[i * 4 + k], kPixels[i * 4 + k]) << "pixel " << i;
            // The TIFF made here stores three channels, so its pixels must come out opaque.
            EXPECT_EQ(img.rgba()[i * 4 + 3], c.hasAlpha ? kPixels[i * 4 + 3] : 255) << "pixel " << i;
        }
    }
}

TEST_F(ImageTest, JpegDecodesToItsSizeAndColours) {
    std::vector<uint8_t> px(size_t{16} * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &px[size_t(y * 16 + x) * 4];
            p[0] = x < 8 ? 220 : 20;  // red left half, blue right half
            p[1] = 30;
            p[2] = x < 8 ? 20 : 220;
            p[3] = 255;
        }
    auto bytes = encode(px.data(), 16, 8, true);
    ASSERT_EQ(Image::detectFormat(bytes.data(), bytes.size()), Image::Format::Jpeg);
    Image img;
    ASSERT_TRUE(decode(bytes, img));
    EXPECT_EQ(img.getWidth(), 16);
    EXPECT_EQ(img.getHeight(), 8);
    // Both samples are in row 4, at columns 2 and 13, well away from the colour edge at column 8,
    // where JPEG may blend the halves. Their byte offsets are (64 + 2) * 4 = 264 and (64 + 13) * 4
    // = 308. The tolerance of 12 allows for lossy coding.
    const uint8_t* left = &img.rgba()[size_t{4 * 16 + 2} * 4];
    const uint8_t* right = &img.rgba()[size_t{4 * 16 + 13} * 4];
    EXPECT_NEAR(left[0], 220, 12);
    EXPECT_NEAR(left[2], 20, 12);
    EXPECT_NEAR(right[0], 20, 12);
    EXPECT_NEAR(right[2], 220, 12);
    EXPECT_EQ(left[3], 255);
}

TEST_F(ImageTest, SavesRgbPngWithoutAlphaAndReloads) {
    Image img;
    ASSERT_TRUE(img.initWithRGBA(3, 2, kPixels));
    std::string path = dir + "icon.png";
    { std::ofstream(path) << "an older file of that name"; }
    ASSERT_TRUE(img.saveToFile(path, true));
    bool ok = false;
    auto bytes = eng::Files::instance()->getFileData(path, &ok);
    ASSERT_TRUE(ok);
    ASSERT_GT(bytes.size(), 26u);
    // A PNG starts with an 8-byte signature, then the length and type of the first chunk, 4 bytes
    // each, then width and height, 4 bytes each. That is 24 bytes, so the depth is at index 24 and
    // the colour type at 25.
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], 2);  // colour type: RGB, no alpha channel
    Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    ASSERT_EQ(back.getWidth(), 3);
    ASSERT_EQ(back.getHeight(), 2);
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(back.rgba()[i * 4 + k], kPixels[i * 4 + k]) << "pixel " << i;
        // The source has alphas of 128, 0 and 64, so 255 everywhere shows that the channel was
        // dropped. The unchanged colours above show that it was not blended in first.
        EXPECT_EQ(back.rgba()[i * 4 + 3], 255);
    }
    // With alpha kept, colour type 6.
    ASSERT_TRUE(img.saveToFile(dir + "alpha.png", false));
    auto withAlpha = eng::Files::instance()->getFileData(dir + "alpha.png");
    ASSERT_GT(withAlpha.size(), 26u);
    EXPECT_EQ(withAlpha[25], 6);
    // Nothing to save, or nowhere to save it.
    EXPECT_FALSE(Image().saveToFile(dir + "empty.png"));
    EXPECT_FALSE(img.saveToFile(dir + "no/such/dir/x.png"));
}

TEST_F(ImageTest, GarbageTruncatedAndOversizedInputFailsCleanly) {
    auto png = encode(kPixels, 3, 2, false);
    auto tif = tiff(kPixels, 3, 2, false);
    std::vector<uint8_t> big(size_t{16} * 8 * 4, 200);
    auto jpg = encode(big.data(), 16, 8, true);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpg.empty());

    // Takes the vector by value, so the original stays intact for the next case. It overwrites
    // bytes without growing the vector, so the position plus the new bytes must fit.
    auto withDims = [](std::vector<unsigned char> d, size_t at, std::initializer_list<unsigned char> v) {
        std::copy(v.begin(), v.end(), d.begin() + static_cast<long>(at));
        return d;
    };
    // Searches for the FF C0 marker that opens the baseline frame header, starting after the
    // 2-byte start marker. The height lies at sof + 5, behind the marker, a 2-byte length and the
    // sample precision.
    size_t sof = 2;
    while (sof + 1 < jpg.size() && !(jpg[sof] == 0xFF && jpg[sof + 1] == 0xC0)) ++sof;
    ASSERT_LT(sof + 9, jpg.size());

    // Each patch hits a known field. PNG width is at 16 and height at 20, and 00 01 86 A0 is
    // 100000. In the JPEG, 23 28 is 9000. In the TIFF, 8 + 2 + 5 * 12 + 8 = 78 is the value of the
    // sixth entry, the strip offset, which becomes 65535 in a 158-byte file; byte 4 holds the
    // offset of the directory.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", std::vector<unsigned char>(png.begin(), png.begin() + 8)},
        {"png 100000 pixels wide", withDims(png, 16, {0, 1, 0x86, 0xA0})},
        {"png zero height", withDims(png, 20, {0, 0, 0, 0})},
        {"png pixel data scrambled", withDims(png, png.size() - 20, {0xde, 0xad, 0xbe, 0xef, 0xde, 0xad})},
        {"jpeg 9000 pixels high", withDims(jpg, sof + 5, {0x23, 0x28})},
        {"jpeg header only", std::vector<unsigned char>(jpg.begin(), jpg.begin() + static_cast<long>(sof))},
        {"tiff 9000 pixels wide", tiff(kPixels, 3, 2, false, 9000)},
        {"tiff strip beyond the end", withDims(tif, 8 + 2 + 5 * 12 + 8, {0xff, 0xff, 0, 0})},
        {"tiff directory beyond the end", withDims(tif, 4, {0xff, 0xff, 0xff, 0x0f})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        EXPECT_FALSE(decode(c.bytes, img));
        // A failed decode must leave the image empty, with neither a size nor pixels taken from
        // the broken header.
        EXPECT_EQ(img.getWidth(), 0);
        EXPECT_TRUE(img.rgba().empty());
    }
    // Every cut of a PNG and a TIFF fails; no prefix may crash.
    for (auto* whole : {&png, &tif}) {
        // Stops one byte short of the full size, so even a file missing just its last byte has to
        // be refused.
        for (size_t n = 0; n < whole->size(); ++n) {
            Image img;
            // The prefix gets a buffer of its own, so reading past n leaves that buffer and does
            // not quietly find the rest of the file.
            std::vector<unsigned char> part(whole->begin(), whole->begin() + static_cast<long>(n));
            EXPECT_FALSE(decode(part, img)) << "prefix of " << n << " of " << whole->size();
        }
    }
    // A JPEG cut inside its compressed data may decode partly (the decoder
    // pads it); either way the result is whole or nothing.
    for (size_t n = 0; n < jpg.size(); ++n) {
        Image img;
        std::vector<unsigned char> part(jpg.begin(), jpg.begin() + static_cast<long>(n));
        if (decode(part, img)) {
            // A partial decode must still fill the full 16 x 8 image, which is 512 bytes.
            EXPECT_EQ(img.rgba().size(), 16u * 8 * 4);
        } else {
            EXPECT_TRUE(img.rgba().empty());
        }
    }
    EXPECT_FALSE(Image().initWithImageFile(dir + "missing.png"));
    EXPECT_FALSE(Image().initWithRGBA(0, 5, kPixels));
    // One past the limit is refused by its size alone. kPixels holds 24 bytes, so the check has to
    // come before any pixel is copied.
    EXPECT_FALSE(Image().initWithRGBA(Image::kMaxDimension + 1, 1, kPixels));
}

}  // namespace
