// PNG decoding: the game's own pictures (8-bit RGB and RGBA) are decoded by
// libpng straight into their pixels, the other kinds by SDL_image; either
// way a picture's pixels are the ones SDL_image gives, and damaged data is
// refused.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "TestSupport.h"
#include "eng/Engine.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Carries the result of both decoders to the comparisons in the tests. A width of 0 means the
// bytes were refused, which is what a default-constructed value already says.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// What SDL_image makes of the bytes, as straight RGBA rows.
Pixels sdlImagePixels(const std::string& bytes) {
    Pixels p;
    // The stream reads the string's memory without copying it, so `bytes` has to outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not the load worked.
    if (rw) SDL_RWclose(rw);
    if (!s) return p;
    // RGBA32 names the byte order in memory, R first on either endianness, so the rows can be
    // compared byte for byte.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return p;
    p.w = c->w;
    p.h = c->h;
    p.rgba.resize(size_t(c->w) * c->h * 4);
    // Rows are copied one at a time because a surface's pitch may be wider than w * 4; the padding
    // must not get into the comparison.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&p.rgba[size_t(y) * c->w * 4], static_cast<const uint8_t*>(c->pixels) + size_t(y) * c->pitch,
                    size_t(c->w) * 4);
    SDL_FreeSurface(c);
    return p;
}

Pixels enginePixels(const std::string& bytes) {
    Pixels p;
    Ref<Image> img(Image::create());
    if (!img->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) return p;
    p.w = img->getWidth();
    p.h = img->getHeight();
    p.rgba = img->rgba();
    return p;
}

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The length counts the data alone, while the CRC covers type and data together.
std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return be32(uint32_t(data.size())) + body + be32(uint32_t(crc));
}

// A PNG of the given kind whose stored rows (each with its filter byte) are `rows`.
std::string png(uint32_t w, uint32_t h, int depth, int type, const std::string& rows, const std::string& extra = "",
                int interlace = 0) {
    // compressBound gives the worst-case size, so compress cannot run out of room. `zn` goes in as
    // that capacity and comes back as the length really written.
    std::vector<unsigned char> z(compressBound(uLong(rows.size())));
    uLongf zn = uLongf(z.size());
    compress(z.data(), &zn, reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()));
    const std::string ihdr = be32(w) + be32(h) + char(depth) + char(type) + '\0' + '\0' + char(interlace);
    // `extra` sits between IHDR and IDAT, where PLTE and tRNS have to be, with PLTE first.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + extra +
           chunk("IDAT", std::string(reinterpret_cast<char*>(z.data()), zn)) + chunk("IEND", "");
}

std::string bytesOf(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += char(b);
    return s;
}

}  // namespace

TEST(PngDecode, EveryPictureOfTheGameDecodesToTheSamePixelsAsSdlImage) {
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(SALON_ASSET_ROOT)) {
        if (e.path().extension() != ".png") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const Pixels want = sdlImagePixels(bytes), got = enginePixels(bytes);
        // Without this, two failed decodes would compare equal and pass.
        ASSERT_GT(want.w, 0) << e.path();
        EXPECT_EQ(got.w, want.w) << e.path();
        EXPECT_EQ(got.h, want.h) << e.path();
        EXPECT_TRUE(got.rgba == want.rgba) << e.path() << ": other pixels";
        ++n;
    }
    // Keeps a wrong or nearly empty asset folder from passing with little compared.
    EXPECT_GT(n, 200u);
}

// 2 x 2 pictures of every kind, each row with a different filter where the
// kind allows.
TEST(PngDecode, EveryKindDecodesToTheSamePixelsAsSdlImage) {
    const std::string palette = chunk("PLTE", bytesOf({255, 0, 0, 0, 255, 0, 0, 0, 255}));
    // Filter 1 adds the pixel to the left, modulo 256: in "rgb" the second row's 250, 250, 250
    // after 9, 8, 7 becomes 3, 2, 1. The interlaced picture is 1 x 1, so only the first pass holds
    // a pixel and one plain row is enough.
    const struct {
        const char* kind;
        std::string bytes;
    } cases[] = {
        {"rgb", png(2, 2, 8, 2, bytesOf({0, 1, 2, 3, 4, 5, 6, 1, 9, 8, 7, 250, 250, 250}))},
        {"rgba", png(2, 2, 8, 6, bytesOf({4, 10, 20, 30, 40, 50, 60, 70, 80, 2, 1, 2, 3, 4, 5, 6, 7, 8}))},
        {"rgb with a transparent colour", png(2, 2, 8, 2, bytesOf({0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 7, 7, 7}),
                                              chunk("tRNS", bytesOf({0, 1, 0, 2, 0, 3})))},
        {"rgb, 16 bits", png(1, 2, 16, 2, bytesOf({0, 1, 2, 3, 4, 5, 6, 0, 9, 8, 7, 6, 5, 4}))},
        {"grey", png(2, 2, 8, 0, bytesOf({0, 0, 128, 1, 255, 1}))},
        {"grey and alpha", png(2, 2, 8, 4, bytesOf({0, 0, 255, 128, 64, 0, 255, 0, 10, 20}))},
        {"palette with alpha",
         png(2, 2, 8, 3, bytesOf({0, 0, 1, 0, 2, 0}), palette + chunk("tRNS", bytesOf({255, 128, 0})))},
        {"interlaced rgba", png(1, 1, 8, 6, bytesOf({0, 9, 8, 7, 6}), "", 1)},
    };
    for (const auto& c : cases) {
        const Pixels want = sdlImagePixels(c.bytes), got = enginePixels(c.bytes);
        ASSERT_GT(want.w, 0) << c.kind;
        EXPECT_EQ(got.w, want.w) << c.kind;
        EXPECT_EQ(got.h, want.h) << c.kind;
        EXPECT_TRUE(got.rgba == want.rgba) << c.kind << ": other pixels";
    }
}

TEST(PngDecode, DamagedPixelDataIsRefused) {
    std::vector<std::string> lines;
    const int sink = addLogSink([&lines](const std::string& l) { lines.push_back(l); });
    const std::string good = png(2, 2, 8, 6, bytesOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16}));
    // Shows the undamaged picture decodes, so the refusals below come from the damage.
    ASSERT_EQ(enginePixels(good).w, 2);
    std::string flipped = good;
    // Skips the signature (8), the whole IHDR chunk (4 + 4 + 13 + 4 = 25) and the IDAT's length
    // and type (8), then four bytes into the stream.
    flipped[8 + 25 + 8 + 4] ^= 0x40;  // a byte of the IDAT's zlib stream: its CRC no longer matches
    EXPECT_EQ(enginePixels(flipped).w, 0);
    // IEND takes 12 of the 20 bytes; the other 8 are the IDAT's CRC and the last four bytes of its
    // stream.
    const std::string cut = good.substr(0, good.size() - 20);  // the IDAT's end and IEND gone
    EXPECT_EQ(enginePixels(cut).w, 0);
    // The sink holds a reference to `lines`, so it must go before that vector does.
    removeLogSink(sink);
    size_t said = 0;
    for (const std::string& l : lines) said += l.find("Image: ") == 0 || l.find("Image: ") != std::string::npos;
    // One message for each damaged picture, and none for the good one.
    EXPECT_EQ(said, 2u);
}
