/*
 * Surrounds a background with more picture or, failing that, with plain colour. The stored picture
 * is used when its file exists and yields a texture; otherwise four strips are laid around the
 * background, coloured from its own edge pixels. The result is a child of the background, so it
 * follows the background's position and scale, and the measurements here are in the background's
 * units.
 */
#include "core/BackgroundBleed.h"

using namespace eng;

namespace BackgroundBleed {

namespace {
const std::string kImages = "Images/";

// The area a bleed covers around its design part, in the design part's own
// units: portrait designs (768 x 1024) sit in 2400 x 1800, landscape ones
// (1820 x 1024) in 2400 x 1400.
Size canvasFor(const Size& design) {
    // Scales with the design: a 384 x 512 background gets 1200 x 900. A square one counts as
    // portrait.
    if (design.width > design.height) return Size(design.width * 2400 / 1820, design.height * 1400 / 1024);
    return Size(design.width * 2400 / 768, design.height * 1800 / 1024);
}
}  // namespace

std::string pathFor(const std::string& backgroundPath) {
    // "Images/a.png" becomes "Images/Bleed/a.png", while "a.png" becomes "Bleed/a.png".
    if (backgroundPath.compare(0, kImages.size(), kImages) == 0)
        return kImages + "Bleed/" + backgroundPath.substr(kImages.size());
    return "Bleed/" + backgroundPath;
}

namespace {
// The average colour of the pixels (x0..x1) x (y0..y1), ends excluded, row 0 at the top.
Color3B averageOf(const Texture* t, int x0, int y0, int x1, int y1) {
    const int w = t->pixelsWide();
    const std::vector<uint8_t>& px = t->pixels();
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Pixels take four bytes each; the loop below sums the first three and leaves the
            // fourth out.
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            for (int c = 0; c < 3; ++c) sum[c] += px[i + size_t(c)];
            ++n;
        }
    // An empty range would otherwise divide by zero.
    if (n == 0) return Color3B(0, 0, 0);
    return Color3B(uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n));
}

// Guards the indexing in averageOf: a 10 x 10 texture must hold at least 400 bytes. Without them
// edgeColour answers black.
bool hasPixels(const Texture* t) {
    return t && t->pixelsWide() > 0 && t->pixelsHigh() > 0 &&
           t->pixels().size() >= size_t(t->pixelsWide()) * size_t(t->pixelsHigh()) * 4;
}
}  // namespace

Color3B edgeColour(const Texture* t, Edge edge) {
    if (!hasPixels(t)) return Color3B(0, 0, 0);
    const int w = t->pixelsWide(), h = t->pixelsHigh();
    switch (edge) {
    case Edge::Top: return averageOf(t, 0, 0, w, 1);
    case Edge::Bottom: return averageOf(t, 0, h - 1, w, h);
    case Edge::Left: return averageOf(t, 0, 0, 1, h);
    case Edge::Right: return averageOf(t, w - 1, 0, w, h);
    }
    return Color3B(0, 0, 0);
}

Node* addTo(Sprite* background, const std::string& backgroundPath) {
    if (!background) return nullptr;
    const Size design = background->getContentSize();
    const std::string bleedPath = pathFor(backgroundPath);
    if (Files::instance()->isFileExist(bleedPath)) {
        Sprite* bleed = Sprite::create(bleedPath);
        if (bleed->getTexture()) {
            bleed->setPosition(design.width / 2, design.height / 2);
            bleed->setScale(kScale);
            background->addChild(bleed, kZOrder);
            return bleed;
        }
    }
    log("BackgroundBleed: no bleed picture \"%s\"; the margins show the background's edge colours", bleedPath.c_str());
    // Each margin continues the edge it meets: sky above, floor below.
    const Size canvas = canvasFor(design);
    // Both are negative, so -x0 and -y0 are the margin sizes: for 768 x 1024 the margins are 816
    // at the sides and 388 above and below.
    const float x0 = (design.width - canvas.width) / 2, y0 = (design.height - canvas.height) / 2;
    const Texture* t = background->getTexture();
    Node* edges = Node::create();
    auto strip = [&](Edge e, float x, float y, float w, float h) {
        const Color3B c = edgeColour(t, e);
        ColorLayer* l = ColorLayer::create(Color4B(c.r, c.g, c.b, 255), w, h);
        l->setPosition(x, y);
        edges->addChild(l);
    };
    // The top and bottom strips span the whole canvas width, corners included, so the side strips
    // need just the design's height and do not overlap them.
    strip(Edge::Top, x0, design.height, canvas.width, -y0);
    strip(Edge::Bottom, x0, y0, canvas.width, -y0);
    strip(Edge::Left, x0, 0, -x0, design.height);
    strip(Edge::Right, design.width, 0, -x0, design.height);
    background->addChild(edges, kZOrder);
    return edges;
}

}  // namespace BackgroundBleed
