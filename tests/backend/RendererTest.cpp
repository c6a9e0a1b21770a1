// The SDL renderer: clipping to the target (the software renderer's crash
// on rotated quads that reach past it), the clip stack, batching and frame
// saving.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "TestSupport.h"
#include "backend/SdlRenderer.h"

using namespace eng;
using eng::backend::SdlRenderer;

namespace {

struct Px {
    uint8_t r, g, b, a;
};

Px pixel(const std::vector<uint8_t>& px, int w, int x, int yDown) {
    const uint8_t* p = &px[(size_t(yDown) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Ref<Texture> solidTexture(int w, int h, Color4B c) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Ref<Texture>(Texture::createWithRGBA(w, h, std::move(px), 1));
}

// A w x h quad centred on c, rotated by rad and scaled.
void quadAround(Vertex v[4], Vec2 c, float w, float h, float rad, float scale, Color4B col = {}) {
    const float cs = std::cos(rad) * scale, sn = std::sin(rad) * scale;
    const Vec2 corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = corners[i];
        v[i] = {c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs, uv[i][0], uv[i][1], col};
    }
}

class RendererTest : public salon_test::EngineTest {};

}  // namespace

// The cases that crash SDL 2.26's software renderer unless the engine clips
// (the off-centre ones segfault there on their own).
TEST_F(RendererTest, RotatedQuadLargerThanTargetDrawsWithoutCrashing) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(768, 1024));
    ASSERT_TRUE(r);
    Ref<Texture> t = solidTexture(768, 1024, {20, 200, 40, 255});
    struct Case {
        float rad, scale;
        Vec2 centre;
        bool coversTarget;
    };
    const Case cases[] = {
        {0.05f, 1.3f, {384, 512}, true}, {-0.05f, 1.3f, {384, 512}, true},  {0.6f, 2.2f, {384, 512}, true},
        {3.0f, 2.2f, {384, 512}, true},  {0.05f, 1.704f, {19, 119}, false}, {-0.1928f, 1.308f, {137, 264}, false},
    };
    // Untinted quads may go through SDL's rotated copy; tinted ones are
    // triangles, clipped by the engine.
    for (const Case& c : cases)
        for (uint8_t tint : {255, 128}) {
            r->beginFrame({0, 0, 0, 255});
            Vertex v[4];
            quadAround(v, c.centre, 768, 1024, c.rad, c.scale, {tint, 255, 255, 255});
            r->drawQuad(t, v);
            r->endFrame();
            auto px = r->readPixels();
            ASSERT_EQ(px.size(), size_t(768) * 1024 * 4);
            std::vector<std::pair<int, int>> inside = {{int(c.centre.x), 1023 - int(c.centre.y)}};
            if (c.coversTarget) inside.insert(inside.end(), {{0, 0}, {767, 0}, {0, 1023}, {767, 1023}});
            for (auto [x, y] : inside) {
                Px p = pixel(px, 768, x, y);
                EXPECT_NEAR(p.r, 20 * tint / 255, 1) << c.rad << " at " << x << "," << y;
                EXPECT_EQ(p.g, 200);
                EXPECT_EQ(p.b, 40);
            }
            if (!c.coversTarget) {
                EXPECT_EQ(pixel(px, 768, 767, 0).g, 0);  // far corner stays clear
            }
        }
    // The same through the triangle path.
    r->beginFrame({0, 0, 0, 255});
    Vertex v[4];
    quadAround(v, {19, 119}, 768, 1024, 0.05f, 1.704f);
    Vertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    r->drawTriangles(t, tri, 6);
    r->endFrame();
    EXPECT_EQ(pixel(r->readPixels(), 768, 19, 1023 - 119).g, 200);
}

TEST_F(RendererTest, QuadsPartlyOffTargetLeaveTheRestUntouched) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(200, 100));
    Ref<Texture> t = solidTexture(64, 64, {255, 0, 0, 255});
    r->beginFrame({0, 0, 255, 255});
    Vertex v[4];
    quadAround(v, {0, 0}, 100, 100, 0.3f, 1);  // centred on the lower-left corner
    r->drawQuad(t, v);
    quadAround(v, {200, 50}, 40, 40, 0, 1);  // axis-aligned, half past the right edge
    r->drawQuad(t, v);
    r->endFrame();
    auto px = r->readPixels();
    EXPECT_EQ(pixel(px, 200, 2, 97).r, 255);    // near (0,0) in y-up points
    EXPECT_EQ(pixel(px, 200, 100, 50).b, 255);  // the middle stays clear
    EXPECT_EQ(pixel(px, 200, 195, 50).r, 255);  // right-edge quad, inside part
    EXPECT_EQ(pixel(px, 200, 175, 50).b, 255);  // left of that quad
}

TEST(ClipPolygon, ClipsAndInterpolates) {
    using eng::backend::clipPolygon;
    Vertex out[8];
    // Inside: unchanged.
    Vertex in[3] = {{10, 10, 0, 0, {}}, {20, 10, 1, 0, {}}, {10, 20, 0, 1, {}}};
    ASSERT_EQ(clipPolygon(in, 3, 0, 0, 100, 100, out), 3);
    EXPECT_EQ(out[1].x, 20);
    // Entirely outside: nothing.
    EXPECT_EQ(clipPolygon(in, 3, 50, 50, 100, 100, out), 0);
    // Cut at x = 15: texture coordinates and colour follow the cut.
    Vertex edge[3] = {{10, 10, 0, 0, {0, 0, 0, 255}}, {20, 10, 1, 0, {200, 0, 0, 255}}, {10, 20, 0, 1, {0, 0, 0, 255}}};
    int n = clipPolygon(edge, 3, 0, 0, 15, 100, out);
    ASSERT_EQ(n, 4);
    bool sawCut = false;
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(out[i].x, 15.0f);
        if (out[i].y == 10 && out[i].x == 15) {
            sawCut = true;
            EXPECT_FLOAT_EQ(out[i].u, 0.5f);
            EXPECT_EQ(out[i].color.r, 100);
        }
    }
    EXPECT_TRUE(sawCut);
    // A corner a hair inside the clip's corner (rounding, which differs
    // between processors) lands on it exactly; one clearly inside stays.
    Vertex nearCorner[3] = {{1e-5f, 99.99999f, 0, 0, {}}, {50, 50, 1, 0, {}}, {0.5f, 10, 0, 1, {}}};
    ASSERT_EQ(clipPolygon(nearCorner, 3, 0, 0, 100, 100, out), 3);
    EXPECT_EQ(out[0].x, 0.0f);
    EXPECT_EQ(out[0].y, 100.0f);
    EXPECT_EQ(out[2].x, 0.5f);
}

TEST_F(RendererTest, ClipStackIntersectsAndRestores) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(100, 100));
    auto fill = [&](Color4B c) {
        Vertex v[4];
        quadAround(v, {50, 50}, 100, 100, 0.2f, 2, c);
        r->drawQuad(nullptr, v);
    };
    r->beginFrame({0, 0, 0, 255});
    r->pushClip(Rect(10, 10, 50, 50));
    r->pushClip(Rect(30, 30, 100, 100));  // intersection: x, y in 30..60
    fill({255, 0, 0, 255});
    r->popClip();
    r->popClip();
    r->pushClip(Rect(80, 80, 5, 5));
    r->popClip();
    fill({0, 0, 0, 0});  // fully transparent: a no-op that must not crash
    r->endFrame();
    auto px = r->readPixels();
    // y-up 45 -> row 54.
    EXPECT_EQ(pixel(px, 100, 45, 54).r, 255);
    EXPECT_EQ(pixel(px, 100, 20, 79).r, 0);  // inside the first clip only
    EXPECT_EQ(pixel(px, 100, 70, 29).r, 0);  // inside the second only

    // Upright flat quads take SDL's rectangle fill; the clip still holds,
    // and a half-transparent fill blends.
    r->beginFrame({0, 0, 0, 255});
    r->pushClip(Rect(10, 10, 20, 20));
    Vertex up[4] = {{0, 0, 0, 0, {0, 255, 0, 255}},
                    {100, 0, 0, 0, {0, 255, 0, 255}},
                    {100, 100, 0, 0, {0, 255, 0, 255}},
                    {0, 100, 0, 0, {0, 255, 0, 255}}};
    r->drawQuad(nullptr, up);
    r->popClip();
    for (Vertex& q : up) q.color = {255, 255, 255, 128};
    r->drawQuad(nullptr, up);
    r->endFrame();
    px = r->readPixels();
    Px in = pixel(px, 100, 20, 79), out = pixel(px, 100, 50, 49);
    EXPECT_NEAR(in.r, 128, 2);
    EXPECT_NEAR(in.g, 255, 1);
    EXPECT_NEAR(out.r, 128, 2);
    EXPECT_NEAR(out.g, 128, 2);
}

TEST_F(RendererTest, BatchesRunsOfOneTextureAndBlend) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(256, 256));
    Ref<Texture> a = solidTexture(8, 8, {255, 0, 0, 255}), b = solidTexture(8, 8, {0, 255, 0, 255});
    Vertex v[4];
    r->beginFrame({0, 0, 0, 255});
    for (int i = 0; i < 50; ++i) {
        quadAround(v, {float(20 + i * 4), 100}, 8, 8, 0.3f, 1, {200, 255, 255, 255});
        v[2].color = {255, 200, 255, 255};  // rotated, a colour per corner: triangles
        r->drawQuad(a, v);
    }
    r->endFrame();
    EXPECT_EQ(r->drawCalls, 1u);
    EXPECT_EQ(r->trianglesDrawn, 100u);

    r->beginFrame({0, 0, 0, 255});
    r->drawQuad(a, v);
    r->drawQuad(b, v);
    r->drawQuad(b, v, Blend::Additive);
    r->drawQuad(b, v, Blend::Additive);
    r->endFrame();
    EXPECT_EQ(r->drawCalls, 3u);
}

// Upright quads take SDL's rectangle copy: flips, tint, opacity, a texture
// sub-rectangle and the clip stack must come out as the triangles would.
TEST_F(RendererTest, UprightQuadsKeepFlipTintAndClip) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(40, 20));
    // Left half red, right half green; top rows blue.
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &px[(y * 4 + x) * 4];
            p[0] = y < 2 ? 0 : (x < 2 ? 255 : 0);
            p[1] = y < 2 ? 0 : (x < 2 ? 0 : 255);
            p[2] = y < 2 ? 255 : 0;
        }
    Ref<Texture> t(Texture::createWithRGBA(4, 4, std::move(px), 1));
    auto quad = [&](float x0, float x1, float u0, float u1, float vBottom, float vTop, Color4B c) {
        Vertex v[4] = {{x0, 0, u0, vBottom, c}, {x1, 0, u1, vBottom, c}, {x1, 20, u1, vTop, c}, {x0, 20, u0, vTop, c}};
        r->drawQuad(t, v);
    };
    r->beginFrame({0, 0, 0, 255});
    quad(0, 10, 0, 1, 1, 0, {255, 255, 255, 255});         // upright
    quad(10, 20, 1, 0, 1, 0, {255, 255, 255, 255});        // flipped horizontally
    quad(20, 30, 0, 1, 0, 1, {255, 255, 255, 255});        // flipped vertically
    quad(30, 40, 0, 0.5f, 1, 0.5f, {128, 255, 255, 255});  // red lower-left texel block, tinted
    r->pushClip(Rect(0, 0, 5, 20));
    quad(0, 10, 0, 1, 1, 0, {0, 0, 0, 255});  // black, clipped to x < 5
    r->popClip();
    r->endFrame();
    auto out = r->readPixels();
    auto at = [&](int x, int yUp) { return pixel(out, 40, x, 19 - yUp); };
    EXPECT_EQ(at(7, 2).g, 255);  // upright: green lower right...
    EXPECT_EQ(at(7, 2).r, 0);
    EXPECT_EQ(at(7, 17).b, 255);  // ...blue on top
    EXPECT_EQ(at(2, 2).r, 0);     // clipped black quad covers x < 5
    EXPECT_EQ(at(12, 2).g, 255);  // horizontal flip: green on the left
    EXPECT_EQ(at(18, 2).r, 255);
    EXPECT_EQ(at(22, 2).b, 255);  // vertical flip: blue at the bottom
    EXPECT_EQ(at(22, 17).r, 255);
    Px tinted = at(35, 10);
    EXPECT_NEAR(tinted.r, 128, 2);
    EXPECT_EQ(tinted.g, 0);
    // Opacity: half-transparent white over black.
    r->beginFrame({0, 0, 0, 255});
    Ref<Texture> white = solidTexture(4, 4, {255, 255, 255, 255});
    Vertex v[4] = {{0, 0, 0, 1, {255, 255, 255, 128}},
                   {40, 0, 1, 1, {255, 255, 255, 128}},
                   {40, 20, 1, 0, {255, 255, 255, 128}},
                   {0, 20, 0, 0, {255, 255, 255, 128}}};
    r->drawQuad(white, v);
    r->endFrame();
    EXPECT_NEAR(pixel(r->readPixels(), 40, 20, 10).r, 128, 2);
}

TEST_F(RendererTest, TextureHandlesSurviveResetAndRendererLoss) {
    Ref<Texture> t = solidTexture(4, 4, {9, 9, 9, 255});
    Vertex v[4];
    quadAround(v, {5, 5}, 4, 4, 0, 1);
    {
        std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(10, 10));
        r->beginFrame({});
        r->drawQuad(t, v);
        r->endFrame();
        r->resetGraphicsState();
        r->beginFrame({0, 0, 0, 255});
        r->drawQuad(t, v);
        r->endFrame();
        EXPECT_EQ(pixel(r->readPixels(), 10, 5, 5).r, 9);
    }
    // The renderer that made the handle is gone; a new one recreates it.
    std::unique_ptr<SdlRenderer> r2(SdlRenderer::createHeadless(10, 10));
    r2->beginFrame({0, 0, 0, 255});
    r2->drawQuad(t, v);
    r2->endFrame();
    EXPECT_EQ(pixel(r2->readPixels(), 10, 5, 5).r, 9);
}

TEST_F(RendererTest, ScreenshotRoundTripKeepsPixelsAndOrientation) {
    // A red quad in the top-left corner (y up: high y is the top).
    Renderer* r = Director::instance()->getRenderer();
    ASSERT_NE(r, nullptr);
    r->beginFrame({0, 0, 255, 255});
    Vertex v[4];
    quadAround(v, {50, 1024 - 50}, 100, 100, 0, 1, {255, 0, 0, 255});
    r->drawQuad(nullptr, v);
    r->endFrame();
    std::string path = writableDir + "shot.png";
    ASSERT_TRUE(Platform::screenshot(path));
    Ref<Image> img(Image::create());
    ASSERT_TRUE(img->initWithImageFile(path));
    ASSERT_EQ(img->getWidth(), 768);
    ASSERT_EQ(img->getHeight(), 1024);
    const auto& px = img->rgba();
    Px tl = pixel(px, 768, 10, 10), br = pixel(px, 768, 700, 1000);
    EXPECT_EQ(tl.r, 255);
    EXPECT_EQ(tl.b, 0);
    EXPECT_EQ(br.r, 0);
    EXPECT_EQ(br.b, 255);
    EXPECT_EQ(tl.a, 255);  // saved without alpha: opaque
    EXPECT_FALSE(Platform::screenshot("/nonexistent-dir/x.png"));
}

// A turned or mirrored sprite drawn as a rotated copy lands where its
// triangles would: compare the two paths on an asymmetric picture.
TEST_F(RendererTest, RotatedCopiesMatchTriangles) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(160, 160));
    // Quadrants red, green, blue, white.
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &px[(y * 32 + x) * 4];
            int q = (y < 16 ? 0 : 2) + (x < 16 ? 0 : 1);
            const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            p[0] = colours[q][0];
            p[1] = colours[q][1];
            p[2] = colours[q][2];
        }
    Ref<Texture> t(Texture::createWithRGBA(32, 32, std::move(px), 1));
    struct Case {
        float rad, sx, sy;
    };
    for (Case c : {Case{0.4f, 2, 2}, Case{1.5708f, 2, 3}, Case{-2.5f, 3, 2}, Case{0.4f, -2, 2}, Case{1.0f, 2, -2}}) {
        Vertex v[4];
        quadAround(v, {80, 80}, 32, 32, 0, 1);
        float cs = std::cos(c.rad), sn = std::sin(c.rad);
        for (Vertex& q : v) {  // scale (maybe mirrored), then turn, about the centre
            float x = (q.x - 80) * c.sx, y = (q.y - 80) * c.sy;
            q.x = 80 + x * cs - y * sn;
            q.y = 80 + x * sn + y * cs;
        }
        r->beginFrame({0, 0, 0, 255});
        r->drawQuad(t, v);
        r->endFrame();
        EXPECT_EQ(r->trianglesDrawn, 2u);
        auto copy = r->readPixels();
        r->beginFrame({0, 0, 0, 255});
        Vertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        r->drawTriangles(t, tri, 6);
        r->endFrame();
        auto tris = r->readPixels();
        int differ = 0, lit = 0;
        for (size_t i = 0; i < copy.size(); i += 4) {
            if (tris[i] || tris[i + 1] || tris[i + 2]) ++lit;
            if (std::abs(copy[i] - tris[i]) + std::abs(copy[i + 1] - tris[i + 1]) +
                    std::abs(copy[i + 2] - tris[i + 2]) >
                96)
                ++differ;
        }
        EXPECT_GT(lit, 2000) << c.rad;
        // The clip stack holds for turned copies too.
        r->beginFrame({0, 0, 0, 255});
        r->pushClip(Rect(0, 0, 80, 160));
        r->drawQuad(t, v);
        r->popClip();
        r->endFrame();
        auto clipped = r->readPixels();
        int outside = 0, inside = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x) {
                Px p = pixel(clipped, 160, x, y);
                (x >= 80 ? outside : inside) += (p.r || p.g || p.b) ? 1 : 0;
            }
        EXPECT_EQ(outside, 0) << c.rad;
        EXPECT_GT(inside, 500) << c.rad;
        // Resampling differs along edges; a wrong turn or flip moves whole quadrants.
        EXPECT_LT(differ, lit / 8) << c.rad << " " << c.sx << " " << c.sy << ": " << differ << "/" << lit;
    }
}

// A broken transform (NaN, infinity) or texture coordinates far outside the
// picture must not reach SDL as such: nothing is drawn, nothing crashes.
TEST_F(RendererTest, NonFiniteGeometryDrawsNothing) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(64, 64));
    Ref<Texture> t = solidTexture(8, 8, {255, 255, 255, 255});
    const float nan = std::nanf(""), inf = INFINITY;
    r->beginFrame({0, 0, 0, 255});
    for (float bad : {nan, inf, -inf}) {
        for (int field = 0; field < 4; ++field) {
            Vertex v[4];
            quadAround(v, {32, 32}, 20, 20, field % 2 ? 0.3f : 0, 1, {200, 255, 255, 255});
            float* f[4] = {&v[1].x, &v[2].y, &v[1].u, &v[3].v};
            *f[field] = bad;
            r->drawQuad(t, v);
            r->drawQuad(nullptr, v);
            Vertex tri[3] = {v[1], v[2], v[3]};  // holds the bad value
            r->drawTriangles(t, tri, 3);
        }
    }
    r->endFrame();
    auto px = r->readPixels();
    int lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += px[i] ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

// An image drawn off screen a part at a time, between the draws of a frame:
// each part lands only inside itself, the frame is untouched, rows come
// back top first; an image whose graphics went (a reset, or the renderer
// gone) fails from then on, and outliving its renderer is safe.
TEST_F(RendererTest, OffscreenImagesDrawInPartsApartFromTheFrameAndFailOnceTheirGraphicsGo) {
    Ref<Texture> red = solidTexture(4, 4, {200, 0, 0, 255}), blue = solidTexture(4, 4, {0, 0, 200, 255});
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(10, 10));
    Vertex whole[4], onFrame[4];
    quadAround(whole, {4, 3}, 8, 6, 0, 1);
    quadAround(onFrame, {5, 5}, 10, 10, 0, 1);
    r->beginFrame({0, 0, 0, 255});
    std::unique_ptr<OffscreenImage> image = r->createImage(8, 6, {255, 255, 255, 255});
    ASSERT_NE(image, nullptr);
    r->drawQuad(blue, onFrame);
    // The lower half red, then the upper half left as it was.
    ASSERT_TRUE(r->drawIntoImage(*image, Rect(0, 0, 8, 3), [&](Renderer& out) { out.drawQuad(red, whole); }));
    r->endFrame();
    EXPECT_EQ(pixel(r->readPixels(), 10, 5, 5).b, 200);  // the frame as drawn
    std::vector<uint8_t> px;
    ASSERT_TRUE(r->readImage(*image, px));
    ASSERT_EQ(px.size(), size_t(8 * 6 * 4));
    EXPECT_EQ(pixel(px, 8, 3, 0).g, 255);  // top row: white
    EXPECT_EQ(pixel(px, 8, 3, 2).g, 255);
    EXPECT_EQ(pixel(px, 8, 3, 3).r, 200);  // bottom half: red
    EXPECT_EQ(pixel(px, 8, 3, 3).g, 0);
    EXPECT_EQ(pixel(px, 8, 3, 5).r, 200);

    r->resetGraphicsState();
    EXPECT_FALSE(r->drawIntoImage(*image, Rect(0, 0, 8, 6), [&](Renderer& out) { out.drawQuad(red, whole); }));
    EXPECT_FALSE(r->readImage(*image, px));
    EXPECT_TRUE(px.empty());
    std::unique_ptr<OffscreenImage> second = r->createImage(8, 6, {});
    ASSERT_NE(second, nullptr);
    r.reset();
    second.reset();  // after its renderer: nothing to free twice
}
