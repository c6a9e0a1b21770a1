// A tinted upright sprite goes through a copy with the tint multiplied in:
// it must look as the modulated draw would, the same every time, keep its
// opacity, follow a change of tint, and survive a reset.
#include <gtest/gtest.h>
#include <memory>
#include "TestSupport.h"
#include "backend/SdlRenderer.h"

using namespace eng;
using eng::backend::SdlRenderer;

namespace {

class TintedCopy : public salon_test::EngineTest {};

TEST_F(TintedCopy, LooksAsTheModulatedDrawAndFollowsTheTint) {
    std::unique_ptr<SdlRenderer> r(SdlRenderer::createHeadless(16, 16));
    // A grey picture with a transparent left half.
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = p[1] = p[2] = 235;
            p[3] = x < 4 ? 0 : 255;
        }
    Ref<Texture> t(Texture::createWithRGBA(8, 8, std::move(px), 1));
    auto draw = [&](Color4B c) {
        Vertex v[4] = {{0, 0, 0, 1, c}, {16, 0, 1, 1, c}, {16, 16, 1, 0, c}, {0, 16, 0, 0, c}};
        r->beginFrame({10, 20, 30, 255});
        r->drawQuad(t, v);
        r->endFrame();
        return r->readPixels();
    };
    auto at = [](const std::vector<uint8_t>& out, int x, int y) {
        const uint8_t* p = &out[(size_t(y) * 16 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const Color4B blonde(255, 209, 85, 255);
    const auto first = draw(blonde);
    for (int i = 0; i < 3; ++i) {
        const auto again = draw(blonde);
        EXPECT_EQ(at(again, 12, 8), at(first, 12, 8));               // every draw of a tint alike
        EXPECT_EQ(at(again, 2, 8), (std::vector<int>{10, 20, 30}));  // the clear half stays clear
    }
    EXPECT_NEAR(at(draw(blonde), 12, 8)[0], 235, 1);
    EXPECT_NEAR(at(draw(blonde), 12, 8)[2], 235 * 85 / 255, 1);

    // Half opacity on the copy.
    const auto half = draw(Color4B(255, 209, 85, 128));
    EXPECT_NEAR(at(half, 12, 8)[2], (78 + 30) / 2, 2);

    // Another tint; and white again.
    EXPECT_NEAR(at(draw(Color4B(64, 40, 27, 255)), 12, 8)[0], 235 * 64 / 255, 1);
    EXPECT_NEAR(at(draw(Color4B(255, 255, 255, 255)), 12, 8)[1], 235, 1);

    // After the graphics state is reset the copies are made again.
    r->resetGraphicsState();
    EXPECT_NEAR(at(draw(blonde), 12, 8)[1], 235 * 209 / 255, 1);

    // A tint that keeps changing is drawn modulated after a few copies,
    // still in the right colour.
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(at(draw(Color4B(255, uint8_t(100 + i), 85, 255)), 12, 8)[1], 235 * (100 + i) / 255, 1);
}

}  // namespace
