// TrueType labels: a sprite whose texture is the rasterised text.
#include "eng/Label.h"
#include <algorithm>

namespace eng {

Label* Label::create(const std::string& text, const std::string& font, float size) {
    return create(text, font, size, Size(0, 0), TextAlign::Center, VerticalAlign::Top);
}

Label* Label::create(const std::string& text, const std::string& font, float size, const Size& dimensions, TextAlign h,
                     VerticalAlign v) {
    auto* l = new Label();
    // The label is handed to the autorelease pool only once init succeeds; a failed one is still
    // solely owned here, so it is deleted directly and the caller gets null.
    if (l->init(text, font, size, dimensions, h, v)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Label::init(const std::string& text, const std::string& font, float size, const Size& dimensions, TextAlign h,
                 VerticalAlign v) {
    if (!Sprite::init()) return false;
    // The fields are set directly rather than through the setters, each of which would rasterise
    // the text again; the single rerender below needs them all in place.
    text_ = text;
    font_ = font;
    size_ = size;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    rerender();
    return true;
}

void Label::setString(const std::string& text) {
    // An unchanged value returns early, here and in the other setters, because every rerender
    // rasterises the whole text anew.
    if (text == text_) return;
    text_ = text;
    rerender();
}

void Label::setFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    rerender();
}

void Label::setDimensions(const Size& d) {
    if (d == dimensions_) return;
    dimensions_ = d;
    rerender();
}

void Label::setHorizontalAlignment(TextAlign a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    rerender();
}

void Label::setVerticalAlignment(VerticalAlign a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    rerender();
}

bool Label::shrinkToFit(float minSize, float maxHeight) {
    // If this is still 0, height is unlimited and only a split word can fail the fit.
    const float height = maxHeight > 0 ? maxHeight : dimensions_.height;
    auto fits = [&](float size) {
        const TextMetrics m = measureText(text_, font_, size, dimensions_.width);
        return !m.wordSplit && (height <= 0 || float(m.height) <= height);
    };
    // Sizes are drawn in whole pixels: try each one down to the smallest.
    float size = size_;
    while (!fits(size) && size - 1 >= minSize) size -= 1;
    // The loop also ends when sizes run out: from 14 with minSize 12 it tries 14, 13 and 12, so
    // the last one is checked again.
    const bool ok = fits(size);
    // The min keeps a label already below minSize from growing: 10 with minSize 12 stays 10.
    if (!ok) size = std::min(size_, minSize);
    setFontSize(size);
    return ok;
}

void Label::rerender() {
    RenderedText t = renderText(text_, font_, size_, dimensions_, hAlign_, vAlign_);
    if (t.width > 0 && t.height > 0) {
        // Text is laid out in points already, so the texture is never scaled.
        if (Texture* tex = Texture::createWithRGBA(t.width, t.height, std::move(t.rgba), 1.0f)) {
            setTexture(tex);
            return;
        }
    }
    // Dropping the texture keeps the previous text from staying on show when there is nothing to
    // draw or texture creation failed.
    setTexture(nullptr);
    setContentSize(Size(float(std::max(t.width, 0)), float(std::max(t.height, 0))));
}

}  // namespace eng
