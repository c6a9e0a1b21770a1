// Sprites (particles), upright or turned, on the software renderer are
// baked into a sheet and copied instead of drawn as coloured triangles: the
// frame must look as the triangles' would, within two levels, whatever the
// size, place, turn, colour or blend, and follow a particle's colour as it
// changes.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include "TestSupport.h"
#include "backend/SdlRenderer.h"
#include "eng/Particles.h"

using namespace eng;
using eng::backend::SdlRenderer;

namespace {

class SpriteSheet : public salon_test::EngineTest {};

// Draws through the same SDL renderer but leaves sprites to the generic
// path: two coloured triangles each, as every sprite was drawn before.
class AsTriangles : public Renderer {
public:
    explicit AsTriangles(SdlRenderer& r) : r_(r) {}
    void beginFrame(Color4B c) override { r_.beginFrame(c); }
    void drawTriangles(Texture* t, const Vertex* v, int n, Blend b) override { r_.drawTriangles(t, v, n, b); }
    void drawQuad(Texture* t, const Vertex v[4], Blend b) override { r_.drawQuad(t, v, b); }
    void pushClip(const Rect& c) override { r_.pushClip(c); }
    void popClip() override { r_.popClip(); }
    void endFrame() override { r_.endFrame(); }
    bool saveFrame(const std::string& path) override { return r_.saveFrame(path); }
    void resetGraphicsState() override { r_.resetGraphicsState(); }

private:
    SdlRenderer& r_;
};

constexpr int kW = 160, kH = 120;
const Color4B kClear(30, 60, 90, 255);

// The largest difference in any colour channel, and how many pixels the
// sprites changed at all.
struct Compared {
    int worst = 0, drawn = 0;
};
Compared compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Compared c;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k) c.worst = std::max(c.worst, std::abs(int(a[i + k]) - int(b[i + k])));
        if (b[i] != kClear.r || b[i + 1] != kClear.g || b[i + 2] != kClear.b) ++c.drawn;
    }
    return c;
}

// A soft dot whose colour runs across it, so a texel taken from the wrong
// place shows.
Ref<Texture> gradientDot(int n) {
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float a = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
            p[0] = uint8_t(x * 255 / (n - 1));
            p[1] = uint8_t(y * 255 / (n - 1));
            p[2] = 200;
            p[3] = uint8_t(std::min(255.0f, a * 2 * 255));
        }
    return Ref<Texture>(Texture::createWithRGBA(n, n, std::move(px), 1));
}

TEST_F(SpriteSheet, BakedSpritesLookAsTheTrianglesWithinTwoLevels) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(kW, kH));
    ASSERT_TRUE(r);
    AsTriangles triangles(*r);
    Ref<Texture> dot = gradientDot(32);
    // Apart from one another, so each pixel is one blend: sizes below, at
    // and above the picture's, whole and fractional places, tints, fades,
    // opaque white, and sprites cut by the target's edges.
    const SpriteRect sprites[] = {
        {4.0f, 4.0f, 36.0f, 36.0f, Color4B(255, 255, 255, 255)},
        {40.3f, 3.7f, 60.7f, 24.1f, Color4B(140, 209, 255, 255)},
        {64.5f, 2.5f, 105.1f, 43.1f, Color4B(255, 128, 64, 128)},
        {110.9f, 5.2f, 123.9f, 18.2f, Color4B(255, 255, 255, 9)},
        {-9.6f, 50.2f, 20.4f, 80.2f, Color4B(200, 230, 255, 200)},
        {140.2f, 100.6f, 171.8f, 132.2f, Color4B(255, 255, 255, 255)},
        {30.0f, 50.0f, 31.0f, 51.0f, Color4B(255, 255, 255, 255)},
        {60.0f, 50.0f, 90.0f, 80.0f, Color4B(255, 0, 0, 0)},  // nothing
    };
    const int n = int(std::size(sprites));
    for (Blend blend : {Blend::Normal, Blend::Additive}) {
        SCOPED_TRACE(blend == Blend::Normal ? "normal" : "additive");
        r->beginFrame(kClear);
        r->drawSprites(dot, sprites, n, blend);
        r->endFrame();
        const std::vector<uint8_t> baked = r->readPixels();
        EXPECT_EQ(r->drawCalls, unsigned(n - 1)) << "a copy each, none for the invisible one";
        triangles.beginFrame(kClear);
        triangles.drawSprites(dot, sprites, n, blend);
        triangles.endFrame();
        const Compared c = compare(baked, r->readPixels());
        EXPECT_LE(c.worst, 2);
        EXPECT_GT(c.drawn, 3000);
        // The transparent sprite left its square alone.
        const uint8_t* p = &baked[(size_t(kH - 65) * kW + 75) * 4];
        EXPECT_EQ(std::vector<int>(p, p + 3), (std::vector<int>{kClear.r, kClear.g, kClear.b}));
    }
}

// A turned sprite's four corners (bottom-left, bottom-right, top-right,
// top-left) around a centre, turned by `degrees` anticlockwise; `mirror`
// flips it across its vertical axis.
void turnedCorners(Vertex* out, float cx, float cy, float w, float h, float degrees, bool mirror, Color4B c) {
    const float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    const float ex = w / 2 * cs, ey = w / 2 * sn, fx = -h / 2 * sn, fy = h / 2 * cs;
    const float m = mirror ? -1.0f : 1.0f;
    const float corner[4][2] = {{-m, -1}, {m, -1}, {m, 1}, {-m, 1}}, uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
        out[k] = {cx + corner[k][0] * ex + corner[k][1] * fx, cy + corner[k][0] * ey + corner[k][1] * fy, uv[k][0],
                  uv[k][1], c};
}

TEST_F(SpriteSheet, TurnedSpritesLookAsTheTrianglesWithinTwoLevels) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(kW, kH));
    ASSERT_TRUE(r);
    AsTriangles triangles(*r);
    Ref<Texture> dot = gradientDot(32);
    // Apart from one another: small and large turns, a quarter turn, a
    // mirrored one, sizes below and above the picture's, tints and fades,
    // one past the target's edge (drawn as the triangles) and one with no
    // area.
    struct Case {
        float cx, cy, w, h, degrees;
        bool mirror;
        Color4B c;
    };
    const Case cases[] = {
        {20.0f, 20.0f, 32, 32, 10, false, Color4B(255, 255, 255, 255)},
        {60.3f, 18.7f, 24, 20, 45, false, Color4B(140, 209, 255, 255)},
        {105.5f, 24.5f, 40, 40, 90, false, Color4B(255, 128, 64, 128)},
        {140.9f, 20.2f, 14, 14, 200, true, Color4B(255, 255, 255, 9)},
        {25.0f, 75.0f, 30, 36, -33, true, Color4B(200, 230, 255, 200)},
        {70.4f, 80.6f, 44, 30, 127, false, Color4B(255, 255, 255, 255)},
        {155.0f, 100.0f, 30, 30, 30, false, Color4B(255, 255, 255, 255)},
        {110.0f, 80.0f, 0, 20, 60, false, Color4B(255, 255, 255, 255)},
    };
    const int n = int(std::size(cases));
    std::vector<Vertex> corners(size_t(n) * 4);
    for (int i = 0; i < n; ++i) {
        const Case& k = cases[i];
        turnedCorners(&corners[size_t(i) * 4], k.cx, k.cy, k.w, k.h, k.degrees, k.mirror, k.c);
    }
    for (Blend blend : {Blend::Normal, Blend::Additive}) {
        SCOPED_TRACE(blend == Blend::Normal ? "normal" : "additive");
        r->beginFrame(kClear);
        r->drawTurnedSprites(dot, corners.data(), n, blend);
        r->endFrame();
        const std::vector<uint8_t> baked = r->readPixels();
        EXPECT_EQ(r->drawCalls, 7u) << "a copy each of five, the quarter turn and the one past the edge as triangles";
        triangles.beginFrame(kClear);
        triangles.drawTurnedSprites(dot, corners.data(), n, blend);
        triangles.endFrame();
        const Compared c = compare(baked, r->readPixels());
        EXPECT_LE(c.worst, 2);
        EXPECT_GT(c.drawn, 3000);
    }
}

// More sprites than one sheet holds: it is drawn and filled again, and
// none is lost or drawn from another's pixels.
TEST_F(SpriteSheet, MoreThanASheetfulAllLookAsTheTriangles) {
    constexpr int w = 1320, h = 520;
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(w, h));
    ASSERT_TRUE(r);
    AsTriangles triangles(*r);
    Ref<Texture> dot = gradientDot(48);
    std::vector<SpriteRect> sprites;
    for (int i = 0; i < 40; ++i) {
        const float x = float(i % 10) * 130 + 2.3f, y = float(i / 10) * 130 + 1.6f, size = float(40 + (i * 23) % 88);
        sprites.push_back({x, y, x + size, y + size, Color4B(255, uint8_t(100 + i), 255, uint8_t(120 + i * 2))});
    }
    r->beginFrame(kClear);
    r->drawSprites(dot, sprites.data(), int(sprites.size()));
    r->endFrame();
    const std::vector<uint8_t> baked = r->readPixels();
    EXPECT_EQ(r->drawCalls, 40u);
    triangles.beginFrame(kClear);
    triangles.drawSprites(dot, sprites.data(), int(sprites.size()));
    triangles.endFrame();
    const Compared c = compare(baked, r->readPixels());
    EXPECT_LE(c.worst, 2);
    EXPECT_GT(c.drawn, 40 * 40 * 40 / 2);
}

// A particle whose colour runs from opaque red to translucent blue over its
// life is drawn in this frame's colour at every frame, as the triangles
// draw it, from its first frame (alpha 255) to its last (alpha near 0).
TEST_F(SpriteSheet, AParticleChangingColourIsDrawnInEachFramesColour) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(kW, kH));
    ASSERT_TRUE(r);
    AsTriangles triangles(*r);
    const std::string path = writableDir + "fade.plist";
    std::ofstream(path) << "<plist><dict>"
                           "<key>maxParticles</key><integer>1</integer>"
                           "<key>emissionRate</key><real>1000</real>"
                           "<key>life</key><real>1</real>"
                           "<key>duration</key><real>0.01</real>"
                           "<key>startSize</key><real>30</real><key>endSize</key><real>14</real>"
                           "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>"
                           "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
                           "<key>endColorRed</key><real>0</real><key>endColorGreen</key><real>0</real>"
                           "<key>endColorBlue</key><real>1</real><key>endColorAlpha</key><real>0</real>"
                           "</dict></plist>";
    ParticleSystem::seedRandom(3);
    Ref<ParticleSystem> ps(ParticleSystem::create(path));
    ASSERT_TRUE(ps->isLoaded());
    ps->setAutoRemoveOnFinish(false);
    ps->setPosition(80, 60);
    ps->update(1.0f / 60);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    int redFrames = 0, blueFrames = 0;
    for (int frame = 0; frame < 60 && ps->getParticleCount() > 0; ++frame) {
        SCOPED_TRACE(frame);
        r->beginFrame(kClear);
        ps->draw(*r, ps->nodeToWorldTransform(), 255);
        r->endFrame();
        const std::vector<uint8_t> baked = r->readPixels();
        triangles.beginFrame(kClear);
        ps->draw(triangles, ps->nodeToWorldTransform(), 255);
        triangles.endFrame();
        const std::vector<uint8_t> drawn = r->readPixels();
        EXPECT_LE(compare(baked, drawn).worst, 2);
        const uint8_t* centre = &baked[(size_t(kH / 2) * kW + kW / 2) * 4];
        if (centre[0] > 200) ++redFrames;
        if (centre[2] > kClear.b + 10 && centre[0] < kClear.r + 10) ++blueFrames;
        ps->update(1.0f / 60);
    }
    EXPECT_GT(redFrames, 0) << "opaque red at first";
    EXPECT_GT(blueFrames, 0) << "bluer later";
}

}  // namespace
