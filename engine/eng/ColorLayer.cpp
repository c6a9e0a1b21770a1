// A flat colour rectangle; with opacity 0 it is an invisible touch area.
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Renderer.h"

namespace eng {

// Makes a rectangle of one colour, the size of the window unless a size is given, and draws it as
// a single quad. Both factories and the plain init end in the three-argument init, which splits
// the colour into the node's RGB and its opacity. At draw time that RGB is joined with the opacity
// passed in, not with the stored one.
ColorLayer* ColorLayer::create(const Color4B& c) {
    Size win = Director::instance()->getWinSize();
    return create(c, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& c, float w, float h) {
    auto* l = new ColorLayer();
    if (l->init(c, w, h)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool ColorLayer::init() {
    Size win = Director::instance()->getWinSize();
    return init(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool ColorLayer::init(const Color4B& c, float w, float h) {
    if (!Layer::init()) return false;
    setColor(Color3B(c.r, c.g, c.b));
    setOpacity(c.a);
    setContentSize(Size(w, h));
    return true;
}

void ColorLayer::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (opacity == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    Color4B c(color_, opacity);
    float w = contentSize_.width, h = contentSize_.height;
    Vertex v[4] = {
        {0, 0, 0, 1, c},
        {w, 0, 1, 1, c},
        {w, h, 1, 0, c},
        {0, h, 0, 0, c},
    };
    // Corners start in the layer's own space, (0,0) to (w,h), and are overwritten with their world
    // positions.
    for (auto& q : v) {
        Vec2 p = nodeToWorld.apply({q.x, q.y});
        q.x = p.x;
        q.y = p.y;
    }
    r.drawQuad(nullptr, v);
}

}  // namespace eng
