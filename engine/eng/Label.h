// TrueType labels. The font is a font file among the assets ("Fonts/x.ttf",
// found through the resource lookup) or a family name such as "Arial"
// (resolved through fontconfig). The text is rendered at `size` points with
// one pixel per point, so its content size is independent of the content
// scale factor (callers divide sizes by the factor themselves). Line breaks
// are kept; with a box (dimensions), lines wrap at the box width and the
// block is aligned inside the box. A missing font logs once and falls back to
// the default sans family; the label never fails to exist.
#pragma once
#include <string>
#include "eng/Sprite.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

class Label : public Sprite {
public:
    static Label* create(const std::string& text, const std::string& font, float size);
    static Label* create(const std::string& text, const std::string& font, float size, const Size& dimensions,
                         TextAlign h = TextAlign::Center, VerticalAlign v = VerticalAlign::Top);
    bool init(const std::string& text, const std::string& font, float size, const Size& dimensions, TextAlign h,
              VerticalAlign v);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return size_; }
    const std::string& getFontName() const { return font_; }
    void setDimensions(const Size& d);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlign a);
    void setVerticalAlignment(VerticalAlign a);
    // Steps the font size down, a point at a time but not below minSize, until
    // every word stands whole on a line of the box's width and the lines take
    // at most maxHeight (the box's height when 0). False when even minSize
    // does not fit; the label then keeps minSize.
    bool shrinkToFit(float minSize, float maxHeight = 0);
    // Label colour is the sprite tint (text renders white, then tinted).

private:
    void rerender();
    std::string text_, font_;
    float size_ = 12;
    Size dimensions_;
    TextAlign hAlign_ = TextAlign::Center;
    VerticalAlign vAlign_ = VerticalAlign::Top;
};

// The rasteriser labels use; implemented by the backend (SDL_ttf).
// Returns RGBA pixels (white text, alpha coverage) and their size.
struct RenderedText {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
RenderedText renderText(const std::string& text, const std::string& font, float size, const Size& dimensions,
                        TextAlign h, VerticalAlign v);
// How a text lays out at a size in a box `width` wide (0: unwrapped): its
// widest line, its lines and their height, and whether a word had to be
// broken inside because it alone is wider than the box.
struct TextMetrics {
    int width = 0, height = 0, lines = 0;
    bool wordSplit = false;
};
TextMetrics measureText(const std::string& text, const std::string& font, float size, float width);
// Resolved font file for a font argument ("" if none); exposed for tests.
std::string resolveFontFile(const std::string& font);

}  // namespace eng
