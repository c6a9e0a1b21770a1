// What nodes draw into: coloured, textured triangles in window points
// (origin lower left, y up), with a clip stack. The SDL backend implements it
// and takes care of clipping geometry to the target.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "eng/Types.h"

namespace eng {

class Texture;

// An image the renderer draws into off screen (below); its size in points.
class OffscreenImage {
public:
    virtual ~OffscreenImage() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

struct Vertex {
    float x, y;     // window points
    float u, v;     // texture coordinates 0..1, v = 0 at the image's top row
    Color4B color;  // tint and opacity (straight alpha)
};

enum class Blend { Normal, Additive };

// A whole texture drawn upright over x0..x1, y0..y1 (window points, y up),
// its colour and alpha multiplied by `color`: a particle, say.
struct SpriteRect {
    float x0, y0, x1, y1;
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clearColor) = 0;
    // count is a multiple of 3. texture nullptr draws flat colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend = Blend::Normal) = 0;
    // A quad: v[0] bottom-left, v[1] bottom-right, v[2] top-right, v[3] top-left.
    virtual void drawQuad(Texture* texture, const Vertex v[4], Blend blend = Blend::Normal);
    // Many upright copies of one texture, in order; by default two
    // triangles each, in one drawTriangles call.
    virtual void drawSprites(Texture* texture, const SpriteRect* sprites, int count, Blend blend = Blend::Normal);
    // Many copies of one whole texture, turned or mirrored, in order: four
    // corners each (bottom-left, bottom-right, top-right, top-left, as
    // drawQuad takes them) with one colour; by default two triangles each,
    // in one drawTriangles call.
    virtual void drawTurnedSprites(Texture* texture, const Vertex* corners, int count, Blend blend = Blend::Normal);
    // Intersects with the current clip; rectangles in window points.
    virtual void pushClip(const Rect& r) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // The last finished frame as a PNG file.
    virtual bool saveFrame(const std::string& path) = 0;
    // Off screen: an image of w x h points (origin lower left, y up)
    // cleared to `clear`, drawn into a part at a time if need be, so that no
    // single frame pays for all of it, and read back once whole. Between
    // the calls the frame on screen, and one being drawn, stay as they
    // were. nullptr when the renderer cannot draw off screen; an image
    // whose graphics are lost (the renderer reset or gone) fails from then on.
    virtual std::unique_ptr<OffscreenImage> createImage(int w, int h, Color4B clear);
    // `draw` makes its calls as for a frame; they land in the image, only
    // inside `part` (image points).
    virtual bool drawIntoImage(OffscreenImage& image, const Rect& part, const std::function<void(Renderer&)>& draw);
    // The image's RGBA rows, row 0 at the top; false and rgba empty on failure.
    virtual bool readImage(OffscreenImage& image, std::vector<uint8_t>& rgba);
    // All three at once.
    bool drawToImage(int w, int h, Color4B clear, const std::function<void(Renderer&)>& draw,
                     std::vector<uint8_t>& rgba);
    // The last finished frame as RGBA rows, row 0 at the top; empty when the
    // renderer cannot read it back.
    virtual std::vector<uint8_t> readFrame() const { return {}; }
    // Graphics context recreated: forget every texture handle.
    virtual void resetGraphicsState() = 0;
    // Makes now what drawing texture upright in color (tint and opacity)
    // will draw from, so that the frame which first shows it pays nothing;
    // a picture from a file then lets its decoded pixels go. For pictures
    // decoded ahead of their first draw (an animation's frames).
    virtual void prepareCopy(Texture* texture, Color4B color);
    // Counters for benchmarks and tests (reset by beginFrame).
    unsigned drawCalls = 0, trianglesDrawn = 0;
};

inline std::unique_ptr<OffscreenImage> Renderer::createImage(int, int, Color4B) { return nullptr; }
inline bool Renderer::drawIntoImage(OffscreenImage&, const Rect&, const std::function<void(Renderer&)>&) {
    return false;
}
inline bool Renderer::readImage(OffscreenImage&, std::vector<uint8_t>& rgba) {
    rgba.clear();
    return false;
}
inline bool Renderer::drawToImage(int w, int h, Color4B clear, const std::function<void(Renderer&)>& draw,
                                  std::vector<uint8_t>& rgba) {
    rgba.clear();
    std::unique_ptr<OffscreenImage> image = createImage(w, h, clear);
    return image && drawIntoImage(*image, Rect(0, 0, float(w), float(h)), draw) && readImage(*image, rgba);
}

inline void Renderer::prepareCopy(Texture*, Color4B) {}

inline void Renderer::drawQuad(Texture* texture, const Vertex v[4], Blend blend) {
    Vertex t[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    drawTriangles(texture, t, 6, blend);
}

inline void Renderer::drawSprites(Texture* texture, const SpriteRect* s, int count, Blend blend) {
    if (count <= 0) return;
    std::vector<Vertex> v;
    v.reserve(size_t(count) * 6);
    for (int i = 0; i < count; ++i) {
        const SpriteRect& r = s[i];
        const Vertex bl{r.x0, r.y0, 0, 1, r.color}, br{r.x1, r.y0, 1, 1, r.color}, tr{r.x1, r.y1, 1, 0, r.color},
            tl{r.x0, r.y1, 0, 0, r.color};
        v.insert(v.end(), {bl, br, tr, bl, tr, tl});
    }
    drawTriangles(texture, v.data(), int(v.size()), blend);
}

inline void Renderer::drawTurnedSprites(Texture* texture, const Vertex* q, int count, Blend blend) {
    if (count <= 0) return;
    std::vector<Vertex> v;
    v.reserve(size_t(count) * 6);
    for (int i = 0; i < count; ++i, q += 4) v.insert(v.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    drawTriangles(texture, v.data(), int(v.size()), blend);
}

}  // namespace eng
