// What nodes draw into: coloured, textured triangles in window points
// (origin lower left, y up), with a clip stack. The SDL backend implements it
// and takes care of clipping geometry to the target.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "eng/Types.h"

namespace eng {

class Texture;

struct Vertex {
    float x, y;     // window points
    float u, v;     // texture coordinates 0..1, v = 0 at the image's top row
    Color4B color;  // tint and opacity (straight alpha)
};

enum class Blend { Normal, Additive };

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clearColor) = 0;
    // count is a multiple of 3. texture nullptr draws flat colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend = Blend::Normal) = 0;
    // A quad: v[0] bottom-left, v[1] bottom-right, v[2] top-right, v[3] top-left.
    virtual void drawQuad(Texture* texture, const Vertex v[4], Blend blend = Blend::Normal);
    // Intersects with the current clip; rectangles in window points.
    virtual void pushClip(const Rect& r) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // The last finished frame as a PNG file.
    virtual bool saveFrame(const std::string& path) = 0;
    // Off screen: `draw` makes its calls as for a frame, but they land in an
    // image of w x h points (origin lower left, y up) cleared to `clear`,
    // whose RGBA rows (row 0 at the top) are handed back in rgba. The frame
    // on screen, and one being drawn, stay as they were. false and rgba
    // empty when the renderer cannot draw off screen.
    virtual bool drawToImage(int w, int h, Color4B clear, const std::function<void(Renderer&)>& draw,
                             std::vector<uint8_t>& rgba);
    // The last finished frame as RGBA rows, row 0 at the top; empty when the
    // renderer cannot read it back.
    virtual std::vector<uint8_t> readFrame() const { return {}; }
    // Graphics context recreated: forget every texture handle.
    virtual void resetGraphicsState() = 0;
    // Counters for benchmarks and tests (reset by beginFrame).
    unsigned drawCalls = 0, trianglesDrawn = 0;
};

inline bool Renderer::drawToImage(int, int, Color4B, const std::function<void(Renderer&)>&,
                                  std::vector<uint8_t>& rgba) {
    rgba.clear();
    return false;
}

inline void Renderer::drawQuad(Texture* texture, const Vertex v[4], Blend blend) {
    Vertex t[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    drawTriangles(texture, t, 6, blend);
}

}  // namespace eng
