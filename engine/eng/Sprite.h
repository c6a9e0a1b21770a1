// Sprites: a textured quad of the texture's content size, anchored at its
// centre, tinted by its colour and drawn with its opacity.
#pragma once
#include <string>
#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

class Sprite : public Node {
public:
    // A missing or undecodable image gives a sprite that draws nothing
    // (content size 0) and a log line; never nullptr.
    static Sprite* create(const std::string& path);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* create();  // empty
    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithTexture(Texture* texture);

    // Replaces the texture (content size follows it); position stays.
    virtual void setTexture(Texture* texture);
    void setTextureFromFile(const std::string& path);  // through the texture cache
    Texture* getTexture() const { return texture_; }

    void setFlipX(bool f) { flipX_ = f; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipY() const { return flipY_; }
    // Additive blending (particles, glows); default is normal alpha blending.
    void setAdditive(bool a) { additive_ = a; }
    bool isAdditive() const { return additive_; }

    void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity) override;

protected:
    Ref<Texture> texture_;
    bool flipX_ = false, flipY_ = false, additive_ = false;
};

}  // namespace eng
