// Sprites: one textured quad the size of the texture's content.
#include "eng/Sprite.h"

#include "eng/Renderer.h"

namespace eng {

Sprite* Sprite::create(const std::string& path) {
    auto* s = new Sprite();
    s->initWithFile(path);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    s->autorelease();
    return s;
}

Sprite* Sprite::create() { return createWith<Sprite>(); }

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    if (!init()) return false;
    // The cache logs a missing or broken file; the sprite stays, empty.
    setTexture(TextureCache::instance()->addImage(path));
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setContentSize(texture ? texture->getContentSize() : Size());
}

void Sprite::setTextureFromFile(const std::string& path) { setTexture(TextureCache::instance()->addImage(path)); }

void Sprite::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (!texture_ || opacity == 0) return;
    float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0 || h <= 0) return;
    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;  // v = 0 is the image's top row, drawn at the top (y = h)
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    Color4B c(color_, opacity);
    Vertex v[4] = {{0, 0, u0, v0, c}, {w, 0, u1, v0, c}, {w, h, u1, v1, c}, {0, h, u0, v1, c}};
    for (auto& q : v) {
        Vec2 p = nodeToWorld.apply({q.x, q.y});
        q.x = p.x;
        q.y = p.y;
    }
    r.drawQuad(texture_, v, additive_ ? Blend::Additive : Blend::Normal);
}

}  // namespace eng
