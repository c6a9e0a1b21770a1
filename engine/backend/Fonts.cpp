// Text rasterising for labels: SDL_ttf for the glyphs, fontconfig for family
// names, and our own line breaking, box wrapping and alignment.
#include "backend/Fonts.h"
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include "eng/Files.h"
#include "eng/Image.h"
#include "eng/Label.h"
#include "eng/Log.h"

namespace eng::backend {

namespace {

// Lives as long as the process: the platform may be shut down from an
// atexit handler, after function-local statics made later are destroyed.
std::map<std::pair<std::string, int>, TTF_Font*>& fontCache() {
    // The map owns the opened fonts; callers borrow the pointers. Only closeFonts closes them, so
    // a stored pointer is dead after that call.
    static auto* m = new std::map<std::pair<std::string, int>, TTF_Font*>();
    return *m;
}

// Decides whether a label's font name is a path or a family: a slash anywhere or a known extension
// in either case makes it a path. "Title.TTF" is a file, "Noto Sans" goes to fontconfig.
bool looksLikeFile(const std::string& f) {
    if (f.find('/') != std::string::npos) return true;
    auto dot = f.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = f.substr(dot + 1);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// Length in bytes of the UTF-8 sequence starting with c.
size_t utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 6) return 2;
    if ((c >> 4) == 14) return 3;
    if ((c >> 3) == 30) return 4;
    // A stray continuation or invalid byte counts as one, so a caller stepping by this length
    // moves on through malformed text.
    return 1;
}

// Width in pixels. A string SDL_ttf cannot measure yields 0 and therefore counts as fitting in
// wrapParagraph.
int measure(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Breaks one paragraph (no newlines) into lines no wider than maxWidth:
// at spaces where possible, inside a word only when the word alone is wider
// (and then `split` is set).
void wrapParagraph(TTF_Font* f, const std::string& para, int maxWidth, std::vector<std::string>& out, bool& split) {
    // A paragraph that fits is kept as it is, leading spaces included. An empty one measures 0 and
    // still gives one empty line, which preserves blank lines in the text.
    if (maxWidth <= 0 || measure(f, para) <= maxWidth) {
        out.push_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        // Only one space is consumed, so a run of spaces yields empty words. Inside a line these
        // put the extra spaces back; at the start of a line they add nothing, so leading spaces
        // disappear once a paragraph wraps.
        i = sp == std::string::npos ? para.size() : sp + 1;
        std::string candidate = line;
        if (!candidate.empty()) candidate += ' ';
        candidate += word;
        if (measure(f, candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) out.push_back(line);
        line.clear();
        // The word alone: split it by characters if it still does not fit.
        std::string piece;
        // With characters 10 pixels wide and maxWidth 45, "abcdefghij" pushes "abcd" and "efgh"
        // and leaves "ij" in piece. A word that fits passes through whole.
        for (size_t k = 0; k < word.size();) {
            // The clamp keeps a sequence cut off at the end of the word from stepping past it.
            size_t n = std::min(utf8Len(static_cast<unsigned char>(word[k])), word.size() - k);
            std::string next = piece + word.substr(k, n);
            // The test for an empty piece gives each line at least one character, even one wider
            // than the box; otherwise empty lines would be pushed.
            if (!piece.empty() && measure(f, next) > maxWidth) {
                split = true;
                out.push_back(piece);
                piece = word.substr(k, n);
            } else {
                piece = next;
            }
            k += n;
        }
        // The remainder stays open, so the next word can still join it: after "ij", a "k" makes
        // "ij k", 40 of 45 pixels.
        line = piece;
    }
    out.push_back(line);
}

// The text's lines in a box boxW wide (0: no wrapping).
std::vector<std::string> layoutLines(TTF_Font* f, const std::string& text, int boxW, bool& split) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Runs once even for empty text, so the result has at least one line. "a\n" gives "a" and an
    // empty line.
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Text with CRLF line ends would otherwise carry the carriage return into measuring and
        // drawing.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        wrapParagraph(f, para, boxW, lines, split);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Whole pixels from 1 to 1000. As the result is part of the cache key, sizes 11.8 and 12.2 share
// one opened font.
int pixelSize(float size) {
    int px = int(std::lround(size));
    if (!(px >= 1)) px = 1;  // also catches NaN
    return std::min(px, 1000);
}

}  // namespace

// Can be called repeatedly. A failed start is only logged, and the next call tries again because
// TTF_WasInit still reports zero.
void initFonts() {
    if (!TTF_WasInit() && TTF_Init() != 0) log("label: SDL_ttf cannot start: %s", TTF_GetError());
}

// Set by matchFontFamily once FcInit succeeds and reset by closeFonts, so FcFini runs only after a
// successful start.
bool& fontconfigStarted() {
    static bool started = false;
    return started;
}

// Must run before TTF_Quit, since TTF_CloseFont needs the library. A second call finds an empty
// cache and a cleared flag and does nothing.
void closeFonts() {
    for (auto& [key, font] : fontCache()) TTF_CloseFont(font);
    fontCache().clear();
    // fontconfig keeps its configuration until told otherwise; matches
    // already made stay valid (they are file paths).
    if (fontconfigStarted()) FcFini();
    fontconfigStarted() = false;
}

TTF_Font* fontFor(const std::string& file, int size) {
    initFonts();
    auto key = std::make_pair(file, size);
    auto& cache = fontCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    // A failure is not cached: the next request for the same key tries the file again and logs
    // again.
    if (!f) {
        log("label: cannot open font %s: %s", file.c_str(), TTF_GetError());
        return nullptr;
    }
    cache[key] = f;
    return f;
}

// Remembers each answer, the empty one included, so a family that found nothing is not looked up
// again.
std::string matchFontFamily(const std::string& family) {
    static std::map<std::string, std::string> matched;
    auto it = matched.find(family);
    if (it != matched.end()) return it->second;
    std::string file;
    if (fontconfigStarted() || FcInit()) {
        fontconfigStarted() = true;
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (pat) {
            // FcFontMatch expects both substitutions first: the configured aliases, then defaults
            // for unset properties. It picks the nearest font, so the file may belong to another
            // family than the one asked for.
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult res = FcResultNoMatch;
            FcPattern* font = FcFontMatch(nullptr, pat, &res);
            if (font) {
                FcChar8* path = nullptr;
                if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path)
                    file = reinterpret_cast<const char*>(path);
                FcPatternDestroy(font);
            }
            FcPatternDestroy(pat);
        }
    }
    matched[family] = file;
    return file;
}

}  // namespace eng::backend

namespace eng {

namespace backend {
namespace {
// The opened font a label of this font name and size uses; null if none.
TTF_Font* labelFont(const std::string& font, float size) {
    std::string file = resolveFontFile(font);
    if (file.empty()) {
        static std::set<std::string> reported;
        // insert reports true only for a new name, so each missing font is logged once rather than
        // at every measurement or drawing.
        if (reported.insert(font).second)
            log("label: font \"%s\" not found, using the default sans family", font.c_str());
        file = matchFontFamily("sans-serif");
    }
    return file.empty() ? nullptr : fontFor(file, pixelSize(size));
}
}  // namespace
}  // namespace backend

// Shares labelFont, layoutLines and the line height with renderText, so both break the text at the
// same places. Without a font the default metrics come back.
TextMetrics measureText(const std::string& text, const std::string& font, float size, float width) {
    TextMetrics m;
    TTF_Font* f = backend::labelFont(font, size);
    if (!f) return m;
    const int boxW = width > 0 ? std::min(int(std::lround(width)), Image::kMaxDimension) : 0;
    std::vector<std::string> lines = backend::layoutLines(f, text, boxW, m.wordSplit);
    for (const std::string& l : lines) m.width = std::max(m.width, backend::measure(f, l));
    // layoutLines returns one empty line for empty text; here that counts as none, which also
    // makes the height 0.
    m.lines = text.empty() ? 0 : int(lines.size());
    // The larger of the two values keeps lines apart in fonts whose line skip is smaller than
    // their glyph height.
    m.height = m.lines * std::max(TTF_FontLineSkip(f), TTF_FontHeight(f));
    return m;
}

// An empty result means no name, a missing file or no match; labelFont answers it with the sans
// family.
std::string resolveFontFile(const std::string& font) {
    if (font.empty()) return "";
    if (backend::looksLikeFile(font)) {
        // Asked of Files, not of the file system: on a phone the font is
        // inside the package, where SDL's reader (TTF_OpenFont) finds it.
        Files* files = Files::instance();
        return files->isFileExist(font) ? files->fullPathForFilename(font) : "";
    }
    return backend::matchFontFamily(font);
}

// Draws white text whose shape is held in alpha alone. A box side of 0 or less takes the text's
// own extent; a positive one is kept and text beyond it is cut off.
RenderedText renderText(const std::string& text, const std::string& font, float size, const Size& dimensions,
                        TextAlign h, VerticalAlign v) {
    RenderedText out;
    TTF_Font* f = backend::labelFont(font, size);

    int boxW = dimensions.width > 0 ? int(std::lround(dimensions.width)) : 0;
    int boxH = dimensions.height > 0 ? int(std::lround(dimensions.height)) : 0;
    boxW = std::min(boxW, Image::kMaxDimension);
    boxH = std::min(boxH, Image::kMaxDimension);
    // Without a font the caller still gets a transparent picture of the box's size.
    if (!f) {
        out.width = boxW;
        out.height = boxH;
        out.rgba.assign(size_t(boxW) * boxH * 4, 0);
        return out;
    }

    bool split = false;
    std::vector<std::string> lines = backend::layoutLines(f, text, boxW, split);
    bool empty = text.empty();
    int lineSkip = std::max(TTF_FontLineSkip(f), TTF_FontHeight(f));
    int textW = 0;
    std::vector<int> widths;
    for (auto& l : lines) {
        widths.push_back(backend::measure(f, l));
        textW = std::max(textW, widths.back());
    }
    int textH = empty ? 0 : lineSkip * int(lines.size());
    out.width = std::min(boxW > 0 ? boxW : textW, Image::kMaxDimension);
    out.height = std::min(boxH > 0 ? boxH : textH, Image::kMaxDimension);
    if (out.width <= 0 || out.height <= 0) {
        out.width = std::max(out.width, 0);
        out.height = std::max(out.height, 0);
        out.rgba.assign(size_t(out.width) * out.height * 4, 0);
        return out;
    }
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);
    // Transparent pixels are white too, so filtering across a glyph's edge does not mix in black.
    for (size_t i = 0; i < size_t(out.width) * out.height; ++i) {
        out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = 255;
    }

    // May go negative: 60 pixels of text in a box of 40 start at -10 when centred, losing both
    // ends, and at -20 when bottom-aligned, losing the top.
    int top = 0;
    if (v == VerticalAlign::Center) top = (out.height - textH) / 2;
    else if (v == VerticalAlign::Bottom) top = out.height - textH;
    SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        int y0 = top + int(li) * lineSkip;
        // The position comes from the line's index, so a skipped empty line still keeps its space.
        if (lines[li].empty() || y0 >= out.height || y0 + lineSkip <= 0) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[li].c_str(), white);
        if (!s) continue;
        // RGBA32 means bytes in the order R, G, B, A on either endianness, so alpha is byte 3 of
        // each pixel below.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!conv) continue;
        int x0 = 0;
        if (h == TextAlign::Center) x0 = (out.width - conv->w) / 2;
        else if (h == TextAlign::Right) x0 = out.width - conv->w;
        const auto* src = static_cast<const uint8_t*>(conv->pixels);
        for (int y = 0; y < conv->h; ++y) {
            int dy = y0 + y;
            if (dy < 0 || dy >= out.height) continue;
            // Rows are found by pitch, as a surface may pad them beyond four bytes per pixel.
            const uint8_t* row = src + size_t(y) * conv->pitch;
            for (int x = 0; x < conv->w; ++x) {
                int dx = x0 + x;
                if (dx < 0 || dx >= out.width) continue;
                uint8_t& a = out.rgba[(size_t(dy) * out.width + dx) * 4 + 3];
                // Taking the maximum keeps a transparent pixel of one line from erasing a glyph
                // already drawn there.
                a = std::max(a, row[x * 4 + 3]);
            }
        }
        SDL_FreeSurface(conv);
    }
    return out;
}

}  // namespace eng
