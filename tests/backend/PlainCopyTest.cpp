// On the software renderer faded sprites, scaled copies and translucent
// fills are turned into plain copies (SDL's modulated, scaled and filled
// blends are its slow loops). They must look as SDL's own draws would,
// within rounding, wherever they land: past the target's edges, under a
// clip, and frame after frame as the value or the size changes.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "TestSupport.h"
#include "backend/SdlRenderer.h"
#include "eng/Image.h"

using namespace eng;
using eng::backend::SdlRenderer;

namespace {

constexpr int kW = 64, kH = 48;

struct Rgb {
    int r, g, b;
};

class PlainCopy : public salon_test::EngineTest {
protected:
    void SetUp() override {
        salon_test::EngineTest::SetUp();
        r.reset(SdlRenderer::createHeadless(kW, kH));
        ASSERT_TRUE(r);
    }
    // y up, as the engine draws; pixels read back y down.
    Rgb at(const std::vector<uint8_t>& px, int x, int yDown) const {
        const uint8_t* p = &px[(size_t(yDown) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static void rect(Vertex v[4], float x0, float y0, float x1, float y1, Color4B c) {
        v[0] = {x0, y0, 0, 1, c};
        v[1] = {x1, y0, 1, 1, c};
        v[2] = {x1, y1, 1, 0, c};
        v[3] = {x0, y1, 0, 0, c};
    }
    std::unique_ptr<SdlRenderer> r;
};

// 8 x 8 pixels: four 4 x 4 quarters, red, green, blue and translucent white.
Ref<Texture> quarters() {
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[(y * 8 + x) * 4];
            const int q = (y / 4) * 2 + x / 4;
            const uint8_t c[4][4] = {{220, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 180, 255}, {255, 255, 255, 128}};
            for (int k = 0; k < 4; ++k) p[k] = c[q][k];
        }
    return Ref<Texture>(Texture::createWithRGBA(8, 8, std::move(px), 1));
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

// Faded and tinted: the blend SDL would make of the modulated copy, for
// several sprites sharing one texture and opacity, and as the opacity
// changes from frame to frame.
TEST_F(PlainCopy, AFadedSpriteBlendsAsTheModulatedCopy) {
    Ref<Texture> t = quarters();
    const Rgb bg{10, 20, 30};
    for (int alpha : {255, 200, 128, 64, 3, 129}) {
        for (Color3B tint : {Color3B(255, 255, 255), Color3B(255, 128, 0)}) {
            r->beginFrame({10, 20, 30, 255});
            Vertex v[4];
            for (int i = 0; i < 3; ++i) {  // three sprites, one picture
                rect(v, float(i * 20), 0, float(i * 20 + 8), 8, Color4B(tint, uint8_t(alpha)));
                r->drawQuad(t, v);
            }
            r->endFrame();
            const auto px = r->readPixels();
            auto expect = [&](int texel, int ta, int ch) {  // straight alpha over the background
                const int tinted = texel * (ch == 0 ? tint.r : ch == 1 ? tint.g : tint.b) / 255;
                const int a = ta * alpha / 255;
                const int under = ch == 0 ? bg.r : ch == 1 ? bg.g : bg.b;
                return (tinted * a + under * (255 - a)) / 255;
            };
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message() << "alpha " << alpha << " sprite " << i);
                // The red quarter is the picture's top left, drawn at the top.
                const Rgb red = at(px, i * 20 + 1, kH - 7);
                EXPECT_TRUE(near(red, {expect(220, 255, 0), expect(0, 255, 1), expect(0, 255, 2)}, 2))
                    << red.r << " " << red.g << " " << red.b;
                const Rgb white = at(px, i * 20 + 6, kH - 2);
                EXPECT_TRUE(near(white, {expect(255, 128, 0), expect(255, 128, 1), expect(255, 128, 2)}, 2))
                    << white.r << " " << white.g << " " << white.b;
            }
        }
    }
}

// Turned, the faded and tinted copy blends as the modulated one too.
TEST_F(PlainCopy, ATurnedFadedSpriteBlendsAsTheModulatedOne) {
    Ref<Texture> t(Texture::createWithRGBA(16, 16, std::vector<uint8_t>(16 * 16 * 4, 200), 1));
    for (Color4B c : {Color4B(255, 255, 255, 128), Color4B(255, 100, 0, 255), Color4B(0, 255, 128, 60)}) {
        r->beginFrame({10, 20, 30, 255});
        Vertex v[4];
        rect(v, 32, 16, 48, 32, c);
        const float k = std::cos(0.5f), sn = std::sin(0.5f);
        for (Vertex& q : v) {  // half a radian about the centre
            const float x = q.x - 40, y = q.y - 24;
            q.x = 40 + x * k - y * sn;
            q.y = 24 + x * sn + y * k;
        }
        r->drawQuad(t, v);
        r->endFrame();
        const int a = 200 * c.a / 255;
        auto blend = [&](int tint, int under) { return (200 * tint / 255 * a + under * (255 - a)) / 255; };
        const Rgb got = at(r->readPixels(), 40, kH - 24);
        EXPECT_TRUE(near(got, {blend(c.r, 10), blend(c.g, 20), blend(c.b, 30)}, 2))
            << got.r << " " << got.g << " " << got.b;
    }
}

// A picture stretched three times, half past the left and top edges and
// then under a clip: every pixel the nearest texel, the cut-off part
// missing, the same again when the size repeats (kept) and right after
// the size changed.
TEST_F(PlainCopy, AScaledCopySamplesTheNearestTexelWhereverItLands) {
    Ref<Texture> t = quarters();
    struct Case {
        float x0, y0, scale;
        bool clip;
    };
    const Case cases[] = {{-12, 24, 3, false}, {-12, 24, 3, false}, {30, 4, 2, false},   {30, 4, 2, false},
                          {5, 10, 3, true},    {5, 10, 5, false},   {-20, -20, 5, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "at " << k.x0 << "," << k.y0 << " scale " << k.scale);
        r->beginFrame({0, 0, 0, 255});
        if (k.clip) r->pushClip(Rect(10, 0, 10, kH));  // x 10 to 20
        Vertex v[4];
        const float size = 8 * k.scale;
        rect(v, k.x0, k.y0, k.x0 + size, k.y0 + size, Color4B(255, 255, 255, 255));
        r->drawQuad(t, v);
        if (k.clip) r->popClip();
        r->endFrame();
        const auto px = r->readPixels();
        int checked = 0;
        for (int yDown = 0; yDown < kH; ++yDown)
            for (int x = 0; x < kW; ++x) {
                // Texel under the pixel's centre (y up for the quad).
                const float fx = (x + 0.5f - k.x0) / k.scale, fyUp = (kH - yDown - 0.5f - k.y0) / k.scale;
                const bool inside = fx >= 0 && fx < 8 && fyUp >= 0 && fyUp < 8 && (!k.clip || (x >= 10 && x < 20));
                const Rgb got = at(px, x, yDown);
                if (!inside) {
                    // Pixels right on the edge may round either way.
                    const bool edge = fx > -0.5f && fx < 8.5f && fyUp > -0.5f && fyUp < 8.5f;
                    if (!edge && (!k.clip || x < 9 || x > 20)) {
                        ASSERT_TRUE(near(got, {0, 0, 0}, 0)) << x << "," << yDown;
                    }
                    continue;
                }
                const float dxq = fx - std::floor(fx / 4) * 4, dyq = fyUp - std::floor(fyUp / 4) * 4;
                if (dxq < 0.5f || dxq > 3.5f || dyq < 0.5f || dyq > 3.5f) continue;  // next to a quarter's border
                const int q = (fyUp < 4 ? 1 : 0) * 2 + (fx < 4 ? 0 : 1);             // its top rows are drawn on top
                const Rgb want[4] = {{220, 0, 0}, {0, 200, 0}, {0, 0, 180}, {128, 128, 128}};
                ASSERT_TRUE(near(got, want[q], 2))
                    << x << "," << yDown << ": " << got.r << " " << got.g << " " << got.b;
                ++checked;
            }
        EXPECT_GT(checked, 0);
    }
}

// A translucent fill (a fade's veil, a dimming layer) blends as SDL's
// fill does, reaching past the target and within a clip.
TEST_F(PlainCopy, ATranslucentFillBlendsAsTheFill) {
    for (int alpha : {1, 77, 140, 254}) {
        SCOPED_TRACE(alpha);
        r->beginFrame({200, 100, 50, 255});
        Vertex v[4];
        rect(v, -10, -10, float(kW + 10), 24, Color4B(0, 0, 255, uint8_t(alpha)));  // the lower half and beyond
        r->drawQuad(nullptr, v);
        r->pushClip(Rect(0, 30, 20, 10));  // y 30 to 40 up, x 0 to 20
        rect(v, 0, 0, float(kW), float(kH), Color4B(255, 255, 255, uint8_t(alpha)));
        r->drawQuad(nullptr, v);
        r->popClip();
        r->endFrame();
        const auto px = r->readPixels();
        auto mix = [alpha](int c, int under) { return (c * alpha + under * (255 - alpha)) / 255; };
        EXPECT_TRUE(near(at(px, 5, kH - 5), {mix(0, 200), mix(0, 100), mix(255, 50)}, 2));
        EXPECT_TRUE(near(at(px, kW - 1, kH - 1), {mix(0, 200), mix(0, 100), mix(255, 50)}, 2));
        EXPECT_TRUE(near(at(px, 5, kH - 30), {200, 100, 50}, 0));  // above the lower fill, outside the clip
        EXPECT_TRUE(near(at(px, 10, kH - 35), {mix(255, 200), mix(255, 100), mix(255, 50)}, 2));
        EXPECT_TRUE(near(at(px, 30, kH - 35), {200, 100, 50}, 0));  // right of the clip
    }
}

// A picture from a file keeps its CPU copy only while copies are baked from
// it: drawn plainly it lets go after the frame; faded it keeps it, and a
// faded copy drawn at the same value again (a tinted animation frame
// coming back) is kept, not remade, while the CPU copy goes once no copy
// is baked; faded anew it decodes the file again and looks right.
TEST_F(PlainCopy, APicturesCpuCopyIsKeptOnlyWhileItIsFaded) {
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 240;
        px[i + 1] = 120;
        px[i + 2] = 0;
        px[i + 3] = 255;
    }
    Ref<Image> img(Image::create());
    ASSERT_TRUE(img->initWithRGBA(8, 8, px.data()));
    const std::string path = writableDir + "orange.png";
    ASSERT_TRUE(img->saveToFile(path, true));
    Texture* t = TextureCache::instance()->addImage(path);
    ASSERT_NE(t, nullptr);
    Ref<Texture> keep(t);
    auto draw = [&](int alpha) {
        r->beginFrame({0, 0, 0, 255});
        Vertex v[4];
        rect(v, 0, 0, 8, 8, Color4B(255, 255, 255, uint8_t(alpha)));
        if (alpha > 0) r->drawQuad(t, v);
        r->endFrame();
        return at(r->readPixels(), 4, kH - 4);
    };
    auto faded = [](int alpha) { return Rgb{240 * alpha / 255, 120 * alpha / 255, 0}; };
    EXPECT_TRUE(near(draw(255), {240, 120, 0}, 0));
    EXPECT_FALSE(t->hasPixels());
    for (int alpha : {128, 100}) {
        EXPECT_TRUE(near(draw(alpha), faded(alpha), 2)) << alpha;
        EXPECT_TRUE(t->hasPixels());
    }
    const unsigned made = r->texturesMade;
    for (unsigned frame = 0; frame <= SdlRenderer::kKeepUnusedFrames; ++frame) {
        if (frame % 6 == 0) {
            ASSERT_TRUE(near(draw(100), faded(100), 2)) << frame;
        } else {
            draw(0);
        }
    }
    EXPECT_EQ(r->texturesMade, made) << "the faded copy is kept between its uses";
    EXPECT_FALSE(t->hasPixels());
    EXPECT_TRUE(near(draw(70), faded(70), 2));
    EXPECT_TRUE(t->hasPixels());
    TextureCache::instance()->removeTexture(t);
}

// A picture decoded ahead of its first draw and only ever shown tinted
// (the dryer's hair frames) is held as its tinted copy alone: made ahead,
// it costs its first frame no texture, its decoded pixels go at once, and
// the copy stays however long the picture is not drawn, since it is all
// there is of it; drawn plainly after all, it is decoded again.
TEST_F(PlainCopy, APicturePreparedTintedIsHeldAsItsTintedCopyAlone) {
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 200;
        px[i + 1] = 200;
        px[i + 2] = 200;
        px[i + 3] = 255;
    }
    Ref<Image> img(Image::create());
    ASSERT_TRUE(img->initWithRGBA(8, 8, px.data()));
    const std::string path = writableDir + "grey.png";
    ASSERT_TRUE(img->saveToFile(path, true));
    Texture* t = TextureCache::instance()->addImage(path);
    ASSERT_NE(t, nullptr);
    Ref<Texture> keep(t);
    const Color4B tint(255, 128, 64, 255);
    auto draw = [&](bool shown, Color4B c) {
        r->beginFrame({0, 0, 0, 255});
        Vertex v[4];
        rect(v, 0, 0, 8, 8, c);
        if (shown) r->drawQuad(t, v);
        r->endFrame();
        return at(r->readPixels(), 4, kH - 4);
    };
    const unsigned before = r->texturesMade;
    r->prepareCopy(t, tint);
    EXPECT_EQ(r->texturesMade, before + 1);
    EXPECT_FALSE(t->hasPixels());
    const Rgb tinted{200, 200 * 128 / 255, 200 * 64 / 255};
    EXPECT_TRUE(near(draw(true, tint), tinted, 0));
    for (unsigned frame = 0; frame < 3 * SdlRenderer::kKeepUnusedFrames; ++frame) draw(false, tint);
    EXPECT_TRUE(near(draw(true, tint), tinted, 0));
    EXPECT_EQ(r->texturesMade, before + 1) << "the tinted copy is kept, not remade";
    EXPECT_FALSE(t->hasPixels()) << "nor the file decoded again";
    EXPECT_TRUE(near(draw(true, Color4B(255, 255, 255, 255)), {200, 200, 200}, 0));
    TextureCache::instance()->removeTexture(t);
}

// Made ahead, the tinted copy leaves out the picture's transparent margins;
// drawn upright, flipped, past the target's edge or turned a quarter, it
// looks exactly as the whole picture tinted does.
TEST_F(PlainCopy, ATrimmedCopyDrawsAsTheWholePicture) {
    auto picture = [] {
        std::vector<uint8_t> px(16 * 16 * 4, 0);
        for (int y = 7; y < 11; ++y)
            for (int x = 5; x < 11; ++x) {
                uint8_t* p = &px[(size_t(y) * 16 + x) * 4];
                p[0] = uint8_t(40 * (x - 4));
                p[1] = uint8_t(60 * (y - 6));
                p[2] = 200;
                p[3] = uint8_t(x == 5 ? 128 : 255);
            }
        return px;
    };
    Ref<Image> img(Image::create());
    ASSERT_TRUE(img->initWithRGBA(16, 16, picture().data()));
    const std::string path = writableDir + "margins.png";
    ASSERT_TRUE(img->saveToFile(path, false));
    Texture* trimmed = TextureCache::instance()->addImage(path);
    ASSERT_NE(trimmed, nullptr);
    Ref<Texture> keep(trimmed);
    Ref<Texture> whole(Texture::createWithRGBA(16, 16, picture(), 1));
    const Color4B tint(255, 200, 100, 255);
    r->prepareCopy(trimmed, tint);
    struct Place {
        const char* name;
        float x, y;
        bool flipped, turned;
    };
    for (const Place& at : {Place{"upright", 20, 10, false, false}, Place{"flipped", 30, 20, true, false},
                            Place{"past the left edge", -8, 5, false, false}, Place{"turned", 40, 30, false, true}}) {
        std::vector<uint8_t> frames[2];
        for (int k = 0; k < 2; ++k) {
            r->beginFrame({30, 60, 90, 255});
            Vertex v[4];
            rect(v, at.x, at.y, at.x + 16, at.y + 16, tint);
            if (at.flipped)
                for (auto& q : v) q.u = 1 - q.u;
            if (at.turned) {  // a quarter turn about the first corner's opposite
                const Vertex first = v[0];
                for (int i = 0; i < 3; ++i) {
                    v[i].u = v[i + 1].u;
                    v[i].v = v[i + 1].v;
                }
                v[3].u = first.u;
                v[3].v = first.v;
            }
            r->drawQuad(k == 0 ? trimmed : whole.get(), v);
            r->endFrame();
            frames[k] = r->readPixels();
        }
        std::string diff;
        for (size_t i = 0; i < frames[0].size() && diff.size() < 300; i += 4)
            if (std::memcmp(&frames[0][i], &frames[1][i], 4) != 0)
                diff += " (" + std::to_string(i / 4 % kW) + "," + std::to_string(i / 4 / kW) + ") " +
                        std::to_string(frames[0][i]) + "/" + std::to_string(frames[1][i]);
        EXPECT_TRUE(diff.empty()) << at.name << diff;
    }
    EXPECT_FALSE(trimmed->hasPixels()) << "the trimmed copy served every draw";
    TextureCache::instance()->removeTexture(trimmed);
}

// A picture whose size wanders by a pixel or two a frame (a pulsing
// button) or sits a hair under a whole number of pixels (scale 1 reached
// through a parent's scale) costs no new texture a frame once under way,
// and the near-whole size draws the picture unstretched.
TEST_F(PlainCopy, AWanderingSizeMakesNoTextureAFrame) {
    Ref<Texture> t = quarters();
    auto draw = [&](float x0, float y0, float w, float h) {
        r->beginFrame({0, 0, 0, 255});
        Vertex v[4];
        rect(v, x0, y0, x0 + w, y0 + h, Color4B(255, 255, 255, 255));
        r->drawQuad(t, v);
        r->endFrame();
    };
    const float pulse[] = {24, 24, 25, 25, 26, 26, 27, 27, 26, 26, 25, 25, 24, 24};
    for (float w : pulse) draw(3, 3, w, w);
    const unsigned made = r->texturesMade;
    for (int round = 0; round < 3; ++round)
        for (float w : pulse) draw(3, 3, w, w);
    EXPECT_EQ(r->texturesMade, made);

    draw(10, 10, 8 - 1e-4f, 8 - 1e-4f);
    const auto px = r->readPixels();
    EXPECT_TRUE(near(at(px, 17, kH - 17), {0, 200, 0}, 0)) << "the last column is the texture's";
    EXPECT_TRUE(near(at(px, 18, kH - 17), {0, 0, 0}, 0));
}
