// Draws the engine's triangles through SDL_RenderGeometry, batching runs of
// triangles that share a texture and blend mode, and clipping everything to
// the target (and the clip stack) before SDL sees it: SDL's software
// renderer crashes on rotated textured triangles that reach past the target.
#include "backend/SdlRenderer.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Texture.h"

namespace eng::backend {

namespace {

// What Texture::backendHandle points at. The texture owns it; the renderer
// that made the SDL texture empties it when it goes away, so a texture that
// outlives its renderer never touches a freed SDL object.
struct Handle {
    SDL_Texture* tex = nullptr;
    Texture* texture = nullptr;  // the one whose handle this is
    SdlRenderer* owner = nullptr;
    unsigned generation = 0;
    bool opaque = false;  // every pixel's alpha is 255
    // Copies with a tint (and, on the software renderer, an opacity)
    // multiplied in: SDL's software blitter blends a colour- or
    // alpha-modulated copy eight times slower than a plain one (a 620 x 600
    // tinted hair picture cost 7 ms a frame). One copy serves every sprite
    // drawn with the texture and colour in a frame; a copy not used in the
    // current frame is remade for the next colour asked for, so a fade
    // costs one bake a frame and no allocation.
    struct Baked {
        Color4B color;
        SDL_Texture* tex;
        unsigned frame;  // the renderer's frame that last drew it
        SDL_Rect part;   // the picture's pixels it holds: all, or all but transparent margins
    };
    std::vector<Baked> baked;
    unsigned bakedAt = 0;  // the frame that last baked a copy from the CPU pixels (0: none yet)
    // A picture stretched to one size, kept while it is drawn at that size
    // (a zoom that has settled, a picture shown scaled): see scaledCopy.
    SDL_Texture* scaled = nullptr;
    SDL_Rect scaledSrc{}, scaledDst{};  // what it holds: src stretched to dst's size, visible part dst
    Color4B scaledColor;
    unsigned scaledFrame = 0;
    // The scaled draw asked for in the last frame, to see a size repeat.
    SDL_Rect lastSrc{}, lastDst{};
    Color4B lastColor;
    unsigned lastFrame = 0;
};
// Distinct colours of one texture in one frame that get copies; beyond
// that a texture is drawn modulated.
constexpr size_t kBakedCopies = 6;
void destroyTextures(Handle* h) {
    if (h->tex) SDL_DestroyTexture(h->tex);
    h->tex = nullptr;
    for (auto& t : h->baked) SDL_DestroyTexture(t.tex);
    h->baked.clear();
    if (h->scaled) SDL_DestroyTexture(h->scaled);
    h->scaled = nullptr;
    h->lastFrame = h->scaledFrame = 0;
}

std::unordered_set<Handle*>& liveHandles() {
    static std::unordered_set<Handle*> s;
    return s;
}

void releaseTextureHandle(void* p) {
    auto* h = static_cast<Handle*>(p);
    if (!h) return;
    destroyTextures(h);
    liveHandles().erase(h);
    delete h;
}

void dropHandlesOf(SdlRenderer* r) {
    auto& s = liveHandles();
    for (auto it = s.begin(); it != s.end();) {
        Handle* h = *it;
        if (h->owner == r) {
            destroyTextures(h);
            h->owner = nullptr;
            it = s.erase(it);
        } else {
            ++it;
        }
    }
}

// The texture's handle on this renderer; its SDL copies are dropped when
// the texture's pixels or the graphics context changed since they were made.
Handle* handleOn(SdlRenderer* r, Texture* t) {
    auto* h = static_cast<Handle*>(t->backendHandle);
    if (!h) {
        h = new Handle();
        h->texture = t;
        t->backendHandle = h;
    }
    const unsigned gen = Texture::currentGeneration();
    if (h->owner == r && h->generation == gen && t->backendGeneration == gen) return h;
    if (h->owner == r) destroyTextures(h);
    h->tex = nullptr;
    h->baked.clear();
    h->scaled = nullptr;
    h->lastFrame = h->scaledFrame = 0;
    h->bakedAt = 0;
    h->owner = r;
    h->generation = gen;
    t->backendGeneration = gen;
    liveHandles().insert(h);
    return h;
}

// What became of a quad cut down to the part of its picture a trimmed copy
// holds.
enum class Crop { Done, Empty, Cannot };

// Cuts q (a parallelogram over an upright rectangle of a w x h picture:
// edge 0-1 along u, 0-3 along v) down to the pixels `part` holds, its
// texture coordinates made the part's own.
Crop cropQuad(Vertex q[4], int w, int h, const SDL_Rect& part) {
    if (!(q[0].v == q[1].v && q[2].v == q[3].v && q[0].u == q[3].u && q[1].u == q[2].u)) return Crop::Cannot;
    const float ua = q[0].u, ub = q[1].u, va = q[0].v, vb = q[3].v;
    if (ua == ub || va == vb) return Crop::Empty;
    const float pu0 = float(part.x) / float(w), pu1 = float(part.x + part.w) / float(w);
    const float pv0 = float(part.y) / float(h), pv1 = float(part.y + part.h) / float(h);
    if (std::max(ua, ub) <= pu0 || std::min(ua, ub) >= pu1 || std::max(va, vb) <= pv0 || std::min(va, vb) >= pv1)
        return Crop::Empty;
    const float u0 = std::clamp(ua, pu0, pu1), u1 = std::clamp(ub, pu0, pu1);
    const float v0 = std::clamp(va, pv0, pv1), v1 = std::clamp(vb, pv0, pv1);
    const float s0 = (u0 - ua) / (ub - ua), s1 = (u1 - ua) / (ub - ua);
    const float t0 = (v0 - va) / (vb - va), t1 = (v1 - va) / (vb - va);
    const Vertex p = q[0];
    const float ex = q[1].x - p.x, ey = q[1].y - p.y, fx = q[3].x - p.x, fy = q[3].y - p.y;
    auto at = [&](float s, float t, float u, float v) {
        Vertex o = p;
        o.x = p.x + s * ex + t * fx;
        o.y = p.y + s * ey + t * fy;
        o.u = (u * float(w) - float(part.x)) / float(part.w);
        o.v = (v * float(h) - float(part.y)) / float(part.h);
        return o;
    };
    q[0] = at(s0, t0, u0, v0);
    q[1] = at(s1, t0, u1, v0);
    q[2] = at(s1, t1, u1, v1);
    q[3] = at(s0, t1, u0, v1);
    return Crop::Done;
}

inline SDL_BlendMode sdlBlendMode(Blend blend) {
    return blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// A texel times a colour, each channel rounded down, as SDL modulates.
inline void modulate(uint8_t* out, const uint8_t* texel, Color4B c) {
    out[0] = uint8_t(texel[0] * unsigned(c.r) / 255);
    out[1] = uint8_t(texel[1] * unsigned(c.g) / 255);
    out[2] = uint8_t(texel[2] * unsigned(c.b) / 255);
    out[3] = uint8_t(texel[3] * unsigned(c.a) / 255);
}

// SDL's software renderer crashes on NaN texture coordinates; a node with
// a broken transform draws nothing instead.
inline bool finite(const Vertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

inline Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](uint8_t p, uint8_t q) {
        return static_cast<uint8_t>(std::lround(p + (static_cast<float>(q) - p) * t));
    };
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
            Color4B(mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                    mix(a.color.a, b.color.a))};
}

// One Sutherland-Hodgman pass against the half-plane value(v) >= 0.
template <class F>
int clipEdge(const Vertex* in, int n, Vertex* out, F value) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % n];
        float da = value(a), db = value(b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = lerp(a, b, da / (da - db));
    }
    return m;
}

}  // namespace

int clipPolygon(const Vertex* in, int n, float x0, float y0, float x1, float y1, Vertex* out) {
    if (n < 3 || x1 <= x0 || y1 <= y0) return 0;
    // Each pass adds at most one vertex.
    Vertex a[16], b[16];
    if (n > 12) return 0;
    std::copy(in, in + n, a);
    n = clipEdge(a, n, b, [x0](const Vertex& v) { return v.x - x0; });
    n = clipEdge(b, n, a, [x1](const Vertex& v) { return x1 - v.x; });
    n = clipEdge(a, n, b, [y0](const Vertex& v) { return v.y - y0; });
    n = clipEdge(b, n, a, [y1](const Vertex& v) { return y1 - v.y; });
    if (n < 3) return 0;
    // Interpolation can land a hair outside; SDL must never see that, nor
    // what infinite input turns into. A hair inside an edge goes onto it:
    // where the hair falls depends on the processor's rounding (arm64 fuses
    // multiply-adds), and SDL's software rasteriser crashes on a triangle
    // whose corner sits a hair off the target's corner.
    constexpr float kSnap = 1.0f / 256;
    auto onto = [](float p, float lo, float hi) {
        p = std::clamp(p, lo, hi);
        return p - lo < kSnap ? lo : hi - p < kSnap ? hi : p;
    };
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(a[i].x) || !std::isfinite(a[i].y) || !std::isfinite(a[i].u) || !std::isfinite(a[i].v))
            return 0;
        out[i] = a[i];
        out[i].x = onto(out[i].x, x0, x1);
        out[i].y = onto(out[i].y, y0, y1);
    }
    return n;
}

SdlRenderer* SdlRenderer::createHeadless(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("renderer: cannot create a %dx%d surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log("renderer: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    SdlRenderer* out = make(r, w, h);
    out->surface_ = s;
    return out;
}

SdlRenderer* SdlRenderer::createForWindow(SDL_Window* window, int w, int h) {
    // A driver forced through SDL_RENDER_DRIVER turns SDL's batching off.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The software renderer draws into the window's surface, which SDL
    // would otherwise show through an OpenGL texture: on a machine without
    // a GPU that loads a software OpenGL costing about 100 MiB.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Vsync lets the display pace the frames; not every driver offers it.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(window, -1, 0);
    if (!r) {
        log("renderer: cannot create a window renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target || SDL_SetRenderTarget(r, target) != 0) {
        log("renderer: no render target (%s); screenshots will show the window", SDL_GetError());
        if (target) SDL_DestroyTexture(target);
        target = nullptr;
    }
    SDL_RendererInfo info{};
    bool vsync = false;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log("renderer: window renderer \"%s\"%s", info.name, vsync ? " with vsync" : "");
    }
    SdlRenderer* out = make(r, w, h);
    out->target_ = target;
    out->drawingInto_ = target;
    out->vsync_ = vsync;
    return out;
}

SdlRenderer* SdlRenderer::make(SDL_Renderer* r, int w, int h) {
    auto* out = new SdlRenderer();
    out->renderer_ = r;
    out->w_ = w;
    out->h_ = h;
    out->clip_ = {0, 0, float(w), float(h)};
    SDL_RendererInfo info{};
    out->software_ = SDL_GetRendererInfo(r, &info) == 0 && info.name && std::string(info.name) == "software";
    Texture::releaseHandle = &releaseTextureHandle;
    return out;
}

SdlRenderer::~SdlRenderer() {
    dropImages();
    dropHandlesOf(this);
    dropOwnTextures();
    if (sheet_) SDL_DestroyTexture(sheet_);
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::beginFrame(Color4B c) {
    batch_.clear();
    clips_.clear();
    clip_ = {0, 0, float(w_), float(h_)};
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawCalls = 0;
    trianglesDrawn = 0;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    frameOpen_ = true;
    ++frame_;
}

// The plain copy, made on the first draw that needs one: a picture only
// ever drawn tinted or faded has its baked copies alone.
SDL_Texture* SdlRenderer::textureFor(Texture* t, bool* opaque) {
    Handle* h = handleOn(this, t);
    if (!h->tex) {
        const int w = t->pixelsWide(), ht = t->pixelsHigh();
        const auto& px = t->pixels();
        if (w > 0 && ht > 0 && px.size() >= size_t(w) * ht * 4) {
            h->tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, ht);
            if (h->tex) {
                SDL_UpdateTexture(h->tex, nullptr, px.data(), w * 4);
                // Opaque pictures (backgrounds) can be copied without
                // blending, at half the cost.
                h->opaque = true;
                for (size_t i = 3; i < size_t(w) * ht * 4; i += 4)
                    if (px[i] != 255) {
                        h->opaque = false;
                        break;
                    }
                SDL_SetTextureScaleMode(h->tex, target_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            } else {
                log("renderer: cannot create a %dx%d texture: %s", w, ht, SDL_GetError());
            }
        }
    }
    if (opaque) *opaque = h->opaque;
    return h->tex;
}

void SdlRenderer::prepareCopy(Texture* t, Color4B c) {
    if (!t) return;
    const bool tinted = !(c.r == 255 && c.g == 255 && c.b == 255);
    const bool faded = software_ && c.a != 255 && c.a != 0;
    // Made ahead, the copy can leave out the picture's transparent margins
    // (the blown-hair pictures are two-fifths margin).
    if (!((tinted || faded) && bakedTextureFor(t, Color4B(c.r, c.g, c.b, faded ? c.a : 255), nullptr, nullptr, true)) &&
        !textureFor(t))
        return;
    t->releasePixels();
}

void SdlRenderer::flush() {
    if (batch_.empty()) return;
    SDL_BlendMode mode = sdlBlendMode(batchBlend_);
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), int(batch_.size()), nullptr, 0);
    ++drawCalls;
    trianglesDrawn += unsigned(batch_.size() / 3);
    batch_.clear();
}

inline void SdlRenderer::emit(const Vertex& v) {
    SDL_Vertex s;
    s.position = {v.x, float(h_) - v.y};
    s.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    s.tex_coord = {v.u, v.v};
    batch_.push_back(s);
}

// Clips a convex polygon to the current clip and emits it as a fan.
void SdlRenderer::emitClipped(const Vertex* v, int count) {
    const ClipRect& c = clip_;
    Vertex out[8];
    int n = clipPolygon(v, count, c.x0, c.y0, c.x1, c.y1, out);
    for (int i = 1; i + 1 < n; ++i) {
        emit(out[0]);
        emit(out[i]);
        emit(out[i + 1]);
    }
}

void SdlRenderer::batch(SDL_Texture* tex, Blend blend, const Vertex*, int) {
    if (!batch_.empty() && (tex != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = tex;
    batchBlend_ = blend;
}

void SdlRenderer::emitTriangleClipped(const Vertex* v) {
    if (!finite(v[0]) || !finite(v[1]) || !finite(v[2])) return;
    const ClipRect& c = clip_;
    float minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
    float minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
    if (maxX <= c.x0 || minX >= c.x1 || maxY <= c.y0 || minY >= c.y1) return;
    if (minX >= c.x0 && maxX <= c.x1 && minY >= c.y0 && maxY <= c.y1) {
        emit(v[0]);
        emit(v[1]);
        emit(v[2]);
        return;
    }
    emitClipped(v, 3);
}

SDL_Texture* SdlRenderer::bakedTextureFor(Texture* t, Color4B c, bool* opaque, SDL_Rect* part, bool trim) {
    Handle* h = handleOn(this, t);
    Handle::Baked* slot = nullptr;
    for (auto& b : h->baked) {
        if (b.color == c) {
            b.frame = frame_;
            if (opaque) *opaque = h->opaque;
            if (part) *part = b.part;
            return b.tex;
        }
        // The copy drawn longest ago is remade for the new colour.
        if (b.frame != frame_ && (!slot || b.frame < slot->frame)) slot = &b;
    }
    const int w = t->pixelsWide(), ht = t->pixelsHigh();
    const std::vector<uint8_t>& src = t->pixels();
    if (src.size() < size_t(w) * ht * 4) return nullptr;
    if (!slot && h->baked.size() >= kBakedCopies) return nullptr;  // drawn modulated instead
    // As SDL modulates: each channel times the colour's, rounded down.
    uint8_t mul[4][256];
    const uint8_t by[4] = {c.r, c.g, c.b, c.a};
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 256; ++v) mul[k][v] = uint8_t(v * by[k] / 255);
    bakeBuffer_.resize(size_t(w) * ht * 4);
    bakedAt_ = frame_;
    uint8_t* out = bakeBuffer_.data();
    const uint8_t* in = src.data();
    uint8_t alphas = 255;
    for (size_t i = 0, n = size_t(w) * ht * 4; i < n; i += 4) {
        out[i] = mul[0][in[i]];
        out[i + 1] = mul[1][in[i + 1]];
        out[i + 2] = mul[2][in[i + 2]];
        out[i + 3] = mul[3][in[i + 3]];
        alphas &= in[i + 3];
    }
    h->opaque = alphas == 255;
    // Trimmed, the copy keeps a transparent pixel round what shows, so a
    // smoothed copy samples the same neighbours at its edges.
    SDL_Rect keep{0, 0, w, ht};
    if (trim && !h->opaque) {
        int x0 = w, y0 = ht, x1 = -1, y1 = -1;
        for (int y = 0; y < ht; ++y) {
            const uint8_t* row = out + size_t(y) * w * 4;
            for (int x = 0; x < w; ++x)
                if (row[size_t(x) * 4 + 3]) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = y;
                }
        }
        if (x1 >= 0) {
            x0 = std::max(0, x0 - 1);
            y0 = std::max(0, y0 - 1);
            x1 = std::min(w - 1, x1 + 1);
            y1 = std::min(ht - 1, y1 + 1);
            keep = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        }
    }
    if (slot && !(slot->part.w == keep.w && slot->part.h == keep.h)) {
        SDL_DestroyTexture(slot->tex);
        h->baked.erase(h->baked.begin() + (slot - h->baked.data()));
        slot = nullptr;
    }
    if (!slot) {
        SDL_Texture* tex =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, keep.w, keep.h);
        if (!tex) return nullptr;
        ++texturesMade;
        SDL_SetTextureScaleMode(tex, target_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        h->baked.push_back(Handle::Baked{c, tex, frame_, keep});
        slot = &h->baked.back();
    }
    slot->color = c;
    slot->frame = frame_;
    slot->part = keep;
    h->bakedAt = frame_;
    SDL_UpdateTexture(slot->tex, nullptr, out + (size_t(keep.y) * w + keep.x) * 4, w * 4);
    if (opaque) *opaque = h->opaque;
    if (part) *part = keep;
    return slot->tex;
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* v, int count, Blend blend) {
    if (!frameOpen_ || clipEmpty_ || count < 3) return;
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = textureFor(texture);
        if (!tex) return;  // a texture that cannot be drawn draws nothing
    }
    batch(tex, blend, v, count);
    for (int i = 0; i + 2 < count; i += 3) emitTriangleClipped(v + i);
}

void SdlRenderer::drawQuad(Texture* texture, const Vertex v[4], Blend blend) {
    if (!frameOpen_ || clipEmpty_) return;
    if (!finite(v[0]) || !finite(v[1]) || !finite(v[2]) || !finite(v[3])) return;
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    // An upright tinted sprite draws a copy with the tint multiplied in
    // (turned ones go as triangles, which modulate at no extra cost on a
    // GPU); on the software renderer the opacity is multiplied in too, and
    // turned sprites are baked as well: its modulated triangles cost
    // several times a turned plain copy.
    Vertex plain[4];
    const Color4B c0 = v[0].color;
    const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x;
    const bool tinted = !(c0.r == 255 && c0.g == 255 && c0.b == 255);
    const bool faded = software_ && c0.a != 255 && c0.a != 0;
    if (texture && (upright || software_) && v[1].color == c0 && v[2].color == c0 && v[3].color == c0 &&
        (tinted || faded)) {
        const Color4B bake(c0.r, c0.g, c0.b, faded ? c0.a : 255);
        SDL_Rect part{};
        if (SDL_Texture* baked = bakedTextureFor(texture, bake, &opaque, &part)) {
            for (int i = 0; i < 4; ++i) {
                plain[i] = v[i];
                plain[i].color = Color4B(255, 255, 255, faded ? 255 : c0.a);
            }
            const int w = texture->pixelsWide(), h = texture->pixelsHigh();
            const Crop crop =
                part.x == 0 && part.y == 0 && part.w == w && part.h == h ? Crop::Done : cropQuad(plain, w, h, part);
            if (crop == Crop::Empty) return;  // only transparent pixels would be drawn
            if (crop == Crop::Done) {
                tex = baked;
                opaque = opaque && !faded;
                v = plain;
            }
        }
    }
    if (texture && !tex) {
        tex = textureFor(texture, &opaque);
        if (!tex) return;  // a texture that cannot be drawn draws nothing
    }
    batch(tex, blend, v, 4);
    const ClipRect& c = clip_;
    float minX = std::min({v[0].x, v[1].x, v[2].x, v[3].x}), maxX = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
    float minY = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), maxY = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
    if (maxX <= c.x0 || minX >= c.x1 || maxY <= c.y0 || minY >= c.y1) return;
    if (tex ? copyQuad(tex, v == plain ? nullptr : texture->backendHandle, opaque, v, blend) : fillQuad(v, blend))
        return;
    if (minX >= c.x0 && maxX <= c.x1 && minY >= c.y0 && maxY <= c.y1) {
        emit(v[0]);
        emit(v[1]);
        emit(v[2]);
        emit(v[0]);
        emit(v[2]);
        emit(v[3]);
        return;
    }
    bool axisAligned = (v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x) ||
                       (v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[3].y && v[1].y == v[2].y);
    if (axisAligned) {
        // Stays a rectangle after clipping, so SDL keeps its fast path.
        // Texture coordinates and colour are affine over the quad: take
        // them from the frame spanned by v0, v1, v3.
        float ex1 = v[1].x - v[0].x, ey1 = v[1].y - v[0].y, ex2 = v[3].x - v[0].x, ey2 = v[3].y - v[0].y;
        float det = ex1 * ey2 - ex2 * ey1;
        if (det == 0) return;
        auto at = [&](float x, float y) {
            float dx = x - v[0].x, dy = y - v[0].y;
            float s = (dx * ey2 - ex2 * dy) / det, t = (ex1 * dy - dx * ey1) / det;
            auto mix = [&](uint8_t p0, uint8_t p1, uint8_t p3) {
                float f = p0 + (float(p1) - p0) * s + (float(p3) - p0) * t;
                return static_cast<uint8_t>(std::clamp(std::lround(f), 0L, 255L));
            };
            Vertex o;
            o.x = x;
            o.y = y;
            o.u = v[0].u + (v[1].u - v[0].u) * s + (v[3].u - v[0].u) * t;
            o.v = v[0].v + (v[1].v - v[0].v) * s + (v[3].v - v[0].v) * t;
            o.color =
                Color4B(mix(v[0].color.r, v[1].color.r, v[3].color.r), mix(v[0].color.g, v[1].color.g, v[3].color.g),
                        mix(v[0].color.b, v[1].color.b, v[3].color.b), mix(v[0].color.a, v[1].color.a, v[3].color.a));
            return o;
        };
        float x0 = std::max(minX, c.x0), x1 = std::min(maxX, c.x1);
        float y0 = std::max(minY, c.y0), y1 = std::min(maxY, c.y1);
        Vertex bl = at(x0, y0), br = at(x1, y0), tr = at(x1, y1), tl = at(x0, y1);
        emit(bl);
        emit(br);
        emit(tr);
        emit(bl);
        emit(tr);
        emit(tl);
        return;
    }
    emitClipped(v, 4);
}

// SDL's software renderer draws a coloured textured triangle through its
// slowest loop, every pixel's texel, colour and blend worked out one at a
// time: a 32 x 32 particle cost 22 us as two triangles, against 2.2 us for
// a plain blended copy of the same pixels. Sprites are therefore baked
// (upright ones by drawSprites, turned ones by drawTurnedSprites), each
// sampled as SDL samples the triangles (the texel under every pixel's
// centre) with its colour multiplied in as SDL modulates (each channel times
// the colour's, rounded down), into one sheet that is uploaded once and
// copied from, sprite by sprite, in order.
const std::vector<uint8_t>* SdlRenderer::beginSheet(Texture* texture) {
    if (!software_ || !texture) return nullptr;
    // Baked from the picture's pixels alone: no plain copy is made for it.
    Handle* handle = handleOn(this, texture);
    const int tw = texture->pixelsWide(), th = texture->pixelsHigh();
    const std::vector<uint8_t>& src = texture->pixels();
    if (tw <= 0 || th <= 0 || src.size() < size_t(tw) * th * 4) return nullptr;
    handle->bakedAt = frame_;  // keeps the pixels while drawn
    if (!sheet_) {
        sheet_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSheetSize, kSheetSize);
        if (!sheet_) {
            log("renderer: no sprite sheet (%s); sprites drawn as triangles", SDL_GetError());
            return nullptr;
        }
        ++texturesMade;
        sheetPixels_.assign(size_t(kSheetSize) * kSheetSize * 4, 0);
    }
    flush();
    sheetCopies_.clear();
    return &src;
}

void SdlRenderer::placeInSheet(SheetCursor& at, int pw, int ph, SDL_BlendMode mode) {
    if (at.x + pw > kSheetSize) {
        at.x = 0;
        at.y += at.rowHeight;
        at.rowHeight = 0;
    }
    if (at.y + ph > kSheetSize) {
        drawSheet(mode, at.y + at.rowHeight);
        at = SheetCursor();
    }
}

void SdlRenderer::trianglesAfterSheet(SheetCursor& at, SDL_BlendMode mode, Texture* texture, const Vertex v[6],
                                      Blend blend) {
    drawSheet(mode, at.y + at.rowHeight);
    at = SheetCursor();
    drawTriangles(texture, v, 6, blend);
    flush();
}

void SdlRenderer::drawSprites(Texture* texture, const SpriteRect* s, int count, Blend blend) {
    if (!frameOpen_ || clipEmpty_ || count <= 0) return;
    const std::vector<uint8_t>* pixels = beginSheet(texture);
    if (!pixels) return Renderer::drawSprites(texture, s, count, blend);
    const std::vector<uint8_t>& src = *pixels;
    const int tw = texture->pixelsWide(), th = texture->pixelsHigh();
    const SDL_BlendMode mode = sdlBlendMode(blend);
    const ClipRect& clip = clip_;
    const float H = float(h_);
    SheetCursor at;
    for (int i = 0; i < count; ++i) {
        const SpriteRect& r = s[i];
        const Color4B c = r.color;
        if (c.a == 0 || !(r.x1 > r.x0 && r.y1 > r.y0)) continue;
        if (!(r.x0 < clip.x1 && r.x1 > clip.x0 && r.y0 < clip.y1 && r.y1 > clip.y0)) continue;  // also not a number
        // Where SDL's triangles land: corners cut to whole pixels (y down),
        // every pixel between them.
        if (!(r.x1 < 1e6f && r.y1 < 1e6f && r.x0 > -1e6f && r.y0 > -1e6f)) continue;
        const int px0 = std::max(int(r.x0), 0), px1 = int(r.x1);
        const int py0 = std::max(int(H - r.y1), 0), py1 = int(H - r.y0);
        const int pw = px1 - px0, ph = py1 - py0;
        if (pw <= 0 || ph <= 0) continue;
        // Large sprites, and those the clip cuts (which SDL samples from
        // the cut triangles), go as triangles, after what is baked so far.
        const bool inside = r.x0 >= clip.x0 && r.x1 <= clip.x1 && r.y0 >= clip.y0 && r.y1 <= clip.y1;
        if (!inside || pw > kLargestSheetSprite || ph > kLargestSheetSprite) {
            const Vertex bl{r.x0, r.y0, 0, 1, c}, br{r.x1, r.y0, 1, 1, c}, tr{r.x1, r.y1, 1, 0, c},
                tl{r.x0, r.y1, 0, 0, c};
            const Vertex v[6] = {bl, br, tr, bl, tr, tl};
            trianglesAfterSheet(at, mode, texture, v, blend);
            continue;
        }
        placeInSheet(at, pw, ph, mode);
        const int x = at.x, y = at.y;
        // The texel SDL's triangles take for each pixel: its centre's place
        // between the whole-pixel corners, over texel coordinates 0 to
        // size - 1, rounded down.
        const int fullW = px1 - int(r.x0), fullH = py1 - int(H - r.y1);
        const int skipX = px0 - int(r.x0), skipY = py0 - int(H - r.y1);
        sheetColumns_.resize(size_t(pw));
        for (int k = 0; k < pw; ++k)
            sheetColumns_[size_t(k)] = int((int64_t(2 * (k + skipX) + 1) * (tw - 1)) / (2 * int64_t(fullW)));
        for (int row = 0; row < ph; ++row) {
            const auto ty = int((int64_t(2 * (row + skipY) + 1) * (th - 1)) / (2 * int64_t(fullH)));
            const uint8_t* in = src.data() + size_t(ty) * tw * 4;
            uint8_t* out = sheetPixels_.data() + (size_t(y + row) * kSheetSize + size_t(x)) * 4;
            for (int k = 0; k < pw; ++k, out += 4) {
                modulate(out, in + size_t(sheetColumns_[size_t(k)]) * 4, c);
            }
        }
        sheetCopies_.push_back({{x, y, pw, ph}, {px0, py0, pw, ph}});
        at.x += pw;
        at.rowHeight = std::max(at.rowHeight, ph);
    }
    drawSheet(mode, at.y + at.rowHeight);
}

// A turned sprite as SDL's two triangles draw it (0-1-2 and 0-2-3, their
// corners cut to whole pixels, y down): a pixel is theirs when its centre
// is inside one, or on an edge at its top or left, and takes the texel its
// centre's barycentric place gives over texel coordinates 0 to size - 1,
// rounded down, times the colour. The other pixels of its bounding box stay
// transparent. Baked into the sheet and copied plainly, as upright ones are.
namespace {

// One triangle's edge functions at a pixel centre, in half pixels, and
// their steps: w[i] is the weight of corner i, zero or more inside (a
// pixel on an edge that is not at the top or left counts as outside).
struct TriangleWalk {
    int64_t w[3] = {0, 0, 0}, stepX[3] = {0, 0, 0}, stepY[3] = {0, 0, 0}, bias[3] = {0, 0, 0};
    int64_t area = 0;  // the weights' sum inside
    // 1 / area, and a little more: a weighted texel coordinate times it
    // rounds down as the exact quotient does (no quotient lies nearer than
    // 1 / area below a whole number), without a division a pixel.
    double perArea = 0;
    int u[3] = {0, 0, 0}, v[3] = {0, 0, 0};

    // Corners in whole pixels relative to the box's first pixel; (cu, cv)
    // each corner's texel coordinates.
    void start(const int (*c)[2], const int (*cuv)[2]) {
        const int64_t cross =
            int64_t(c[1][0] - c[0][0]) * (c[2][1] - c[0][1]) - int64_t(c[1][1] - c[0][1]) * (c[2][0] - c[0][0]);
        const int64_t sign = cross > 0 ? 1 : -1;
        area = cross * sign * 2;
        perArea = area > 0 ? 1.0 / double(area) : 0.0;
        for (int i = 0; i < 3; ++i) {
            // The edge opposite corner i, from p to q, its inward normal n.
            const int* p = c[(i + 1) % 3];
            const int* q = c[(i + 2) % 3];
            const int64_t nx = -int64_t(q[1] - p[1]) * sign, ny = int64_t(q[0] - p[0]) * sign;
            // At the first pixel's centre (1, 1) in half pixels.
            w[i] = nx * (1 - 2 * p[0]) + ny * (1 - 2 * p[1]);
            stepX[i] = 2 * nx;
            stepY[i] = 2 * ny;
            bias[i] = (nx > 0 || (nx == 0 && ny > 0)) ? 0 : -1;
            u[i] = cuv[i][0];
            v[i] = cuv[i][1];
        }
    }

    // The pixels [k0, k1) of a row of pw that are the triangle's, and the
    // texel coordinates times area at k0 and their steps along the row.
    bool span(int row, int pw, int& k0, int& k1, int64_t& numU, int64_t& numV, int64_t& stepU, int64_t& stepV) const {
        if (area == 0) return false;
        auto floorDiv = [](int64_t x, int64_t y) { return x >= 0 ? x / y : -((-x + y - 1) / y); };
        int64_t lo = 0, hi = pw;  // hi exclusive
        numU = numV = stepU = stepV = 0;
        for (int e = 0; e < 3; ++e) {
            const int64_t at = w[e] + stepY[e] * row, b = stepX[e], a = at + bias[e];
            if (b == 0) {
                if (a < 0) return false;
            } else if (b > 0) {
                lo = std::max(lo, -floorDiv(a, b));  // the least k with a + b k >= 0
            } else {
                hi = std::min(hi, floorDiv(a, -b) + 1);
            }
            numU += at * u[e];
            numV += at * v[e];
            stepU += b * u[e];
            stepV += b * v[e];
        }
        if (lo >= hi) return false;
        k0 = int(lo);
        k1 = int(hi);
        numU += stepU * lo;
        numV += stepV * lo;
        return true;
    }
};

}  // namespace

void SdlRenderer::drawTurnedSprites(Texture* texture, const Vertex* q, int count, Blend blend) {
    if (!frameOpen_ || clipEmpty_ || count <= 0) return;
    const std::vector<uint8_t>* pixels = beginSheet(texture);
    if (!pixels) return Renderer::drawTurnedSprites(texture, q, count, blend);
    const std::vector<uint8_t>& src = *pixels;
    const int tw = texture->pixelsWide(), th = texture->pixelsHigh();
    const SDL_BlendMode mode = sdlBlendMode(blend);
    const ClipRect& clip = clip_;
    const float H = float(h_);
    SheetCursor at;
    for (int i = 0; i < count; ++i, q += 4) {
        const Color4B c = q[0].color;
        if (c.a == 0) continue;
        float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
        for (int k = 1; k < 4; ++k) {
            minX = std::min(minX, q[k].x);
            maxX = std::max(maxX, q[k].x);
            minY = std::min(minY, q[k].y);
            maxY = std::max(maxY, q[k].y);
        }
        if (!(minX < clip.x1 && maxX > clip.x0 && minY < clip.y1 && maxY > clip.y0)) continue;  // also not a number
        // Only a whole picture, its corners in order, one colour, wholly
        // inside the clip and the target, is baked; anything else goes as
        // the triangles, after what is baked so far.
        const bool whole = q[0].u == 0 && q[0].v == 1 && q[1].u == 1 && q[1].v == 1 && q[2].u == 1 && q[2].v == 0 &&
                           q[3].u == 0 && q[3].v == 0 && q[1].color == c && q[2].color == c && q[3].color == c;
        const bool inside = minX >= std::max(clip.x0, 0.0f) && maxX <= std::min(clip.x1, float(w_)) &&
                            minY >= std::max(clip.y0, 0.0f) && maxY <= std::min(clip.y1, H);
        // SDL draws two triangles that make an upright rectangle in whole
        // pixels as a copy of its own, sampled otherwise: those go as the
        // triangles too.
        int ix[4], iy[4];
        for (int k = 0; k < 4; ++k) {
            ix[k] = int(q[k].x);
            iy[k] = int(H - q[k].y);
        }
        const bool axisAligned = (iy[0] == iy[1] && iy[2] == iy[3] && ix[0] == ix[3] && ix[1] == ix[2]) ||
                                 (ix[0] == ix[1] && ix[2] == ix[3] && iy[0] == iy[3] && iy[1] == iy[2]);
        const int px0 = int(minX), px1 = int(maxX) + 1, py0 = int(H - maxY), py1 = int(H - minY) + 1;
        const int pw = px1 - px0, ph = py1 - py0;
        if (!whole || !inside || axisAligned || pw > kLargestSheetSprite || ph > kLargestSheetSprite) {
            const Vertex v[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
            trianglesAfterSheet(at, mode, texture, v, blend);
            continue;
        }
        int corner[4][2];
        for (int k = 0; k < 4; ++k) {
            corner[k][0] = ix[k] - px0;
            corner[k][1] = iy[k] - py0;
        }
        const int maxU = tw - 1, maxV = th - 1;
        const int uv[4][2] = {{0, maxV}, {maxU, maxV}, {maxU, 0}, {0, 0}};
        TriangleWalk tri[2];
        const int first[3][2] = {
            {corner[0][0], corner[0][1]}, {corner[1][0], corner[1][1]}, {corner[2][0], corner[2][1]}};
        const int second[3][2] = {
            {corner[0][0], corner[0][1]}, {corner[2][0], corner[2][1]}, {corner[3][0], corner[3][1]}};
        const int firstUv[3][2] = {{uv[0][0], uv[0][1]}, {uv[1][0], uv[1][1]}, {uv[2][0], uv[2][1]}};
        const int secondUv[3][2] = {{uv[0][0], uv[0][1]}, {uv[2][0], uv[2][1]}, {uv[3][0], uv[3][1]}};
        tri[0].start(first, firstUv);
        tri[1].start(second, secondUv);
        if (tri[0].area == 0 && tri[1].area == 0) continue;  // no area: SDL draws nothing either
        placeInSheet(at, pw, ph, mode);
        for (int row = 0; row < ph; ++row) {
            auto* out =
                reinterpret_cast<uint32_t*>(sheetPixels_.data() + (size_t(at.y + row) * kSheetSize + size_t(at.x)) * 4);
            std::fill(out, out + pw, 0u);
            // The second triangle first: a pixel on both (none, by the edge
            // rule) would be the first's, as it is drawn first.
            for (int t = 1; t >= 0; --t) {
                const TriangleWalk& tr = tri[t];
                int k0 = 0, k1 = 0;
                int64_t numU = 0, numV = 0, stepU = 0, stepV = 0;
                if (!tr.span(row, pw, k0, k1, numU, numV, stepU, stepV)) continue;
                for (int k = k0; k < k1; ++k, numU += stepU, numV += stepV) {
                    const auto texU = std::min(int(double(numU) * tr.perArea + 1e-9), maxU);
                    const auto texV = std::min(int(double(numV) * tr.perArea + 1e-9), maxV);
                    modulate(reinterpret_cast<uint8_t*>(out + k),
                             src.data() + (size_t(texV) * size_t(tw) + size_t(texU)) * 4, c);
                }
            }
        }
        sheetCopies_.push_back({{at.x, at.y, pw, ph}, {px0, py0, pw, ph}});
        at.x += pw;
        at.rowHeight = std::max(at.rowHeight, ph);
    }
    drawSheet(mode, at.y + at.rowHeight);
}

// Uploads the sheet's first rows and makes the copies waiting for them.
void SdlRenderer::drawSheet(SDL_BlendMode mode, int usedRows) {
    if (sheetCopies_.empty()) return;
    const SDL_Rect rows{0, 0, kSheetSize, std::min(usedRows, kSheetSize)};
    SDL_UpdateTexture(sheet_, &rows, sheetPixels_.data(), kSheetSize * 4);
    SDL_SetTextureBlendMode(sheet_, mode);
    for (const SheetCopy& c : sheetCopies_) SDL_RenderCopy(renderer_, sheet_, &c.from, &c.to);
    drawCalls += unsigned(sheetCopies_.size());
    trianglesDrawn += 2 * unsigned(sheetCopies_.size());
    sheetCopies_.clear();
}

// SDL's software renderer rasterises every geometry triangle (about six
// times the cost of a copy for a 64 x 64 sprite, and three times that of a
// rotated copy), so quads that are a rectangle of the texture, placed
// upright or turned, go through a rectangle copy. SDL clips copies safely
// itself, against the clip rectangle set from our stack.
bool SdlRenderer::copyQuad(SDL_Texture* tex, void* cache, bool opaque, const Vertex v[4], Blend blend) {
    // The texture rectangle must be upright: edge 0-1 runs along u, 0-3 along v.
    if (!(v[0].v == v[1].v && v[2].v == v[3].v && v[0].u == v[3].u && v[1].u == v[2].u)) return false;
    const Color4B c = v[0].color;
    if (!(v[1].color == c && v[2].color == c && v[3].color == c)) return false;
    const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x;
    // SDL's tinted rotation is slower than its triangles.
    if (!upright && !(c == Color4B(255, 255, 255, 255))) return false;

    // Corners in SDL's space (y down).
    const float H = float(h_);
    const float p0x = v[0].x, p0y = H - v[0].y, p2x = v[2].x, p2y = H - v[2].y;
    const float e1x = v[1].x - v[0].x, e1y = -(v[1].y - v[0].y);
    const float e2x = v[3].x - v[0].x, e2y = -(v[3].y - v[0].y);
    // A side or corner within a hundredth of a pixel of a whole number is
    // that number: a picture at scale 1 placed through a parent's scale
    // comes out 63.9999 wide at 9.9999, which SDL would truncate, stretch
    // by a pixel and move by one.
    auto whole = [](float l) {
        const float r = std::round(l);
        return std::fabs(l - r) < 0.01f ? r : l;
    };
    const float l1 = whole(std::hypot(e1x, e1y)), l2 = whole(std::hypot(e2x, e2y));
    if (!(l1 > 0 && l2 > 0) || !std::isfinite(l1 + l2 + p0x + p0y) || c.a == 0) return true;  // nothing to draw
    if (!upright) {
        // A true rectangle (no shear), and not so large that SDL's rotation
        // buffer would dwarf the target.
        if (std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * l1 * l2) return false;
        if (std::hypot(p0x + e1x + e2x - p2x, p0y + e1y + e2y - p2y) > 0.05f) return false;
        if (l1 * l2 > 4.0f * float(w_) * float(h_)) return false;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return true;
    float u0 = std::min(v[0].u, v[1].u), u1 = std::max(v[0].u, v[1].u);
    float t0 = std::min(v[0].v, v[3].v), t1 = std::max(v[0].v, v[3].v);
    SDL_Rect src;
    src.x = int(std::lround(u0 * tw));
    src.y = int(std::lround(t0 * th));
    src.w = int(std::lround(u1 * tw)) - src.x;
    src.h = int(std::lround(t1 * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return true;

    // Directions in which u and v grow on screen; an unflipped picture has
    // v a quarter turn clockwise from u (y down).
    const float su = v[1].u > v[0].u ? 1.0f : -1.0f, sv = v[3].v > v[0].v ? 1.0f : -1.0f;
    const float dux = e1x * su, duy = e1y * su, dvx = e2x * sv, dvy = e2y * sv;
    int flip = SDL_FLIP_NONE;
    double angle = 0;
    if (upright) {
        if (dux < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (dvy < 0) flip |= SDL_FLIP_VERTICAL;
    } else {
        angle = std::atan2(double(duy), double(dux)) * 180.0 / M_PI;
        if (dux * dvy - duy * dvx < 0) flip = SDL_FLIP_VERTICAL;
    }
    const float cx = (p0x + p2x) / 2, cy = (p0y + p2y) / 2;
    SDL_FRect dst{whole(cx - l1 / 2), whole(cy - l2 / 2), l1, l2};
    flush();
    SDL_BlendMode mode = sdlBlendMode(blend);
    // (A turned copy has transparent corners of its own.)
    if (mode == SDL_BLENDMODE_BLEND && opaque && c.a == 255 && angle == 0) mode = SDL_BLENDMODE_NONE;
    // SDL blends a scaled copy pixel by pixel through its slowest loop
    // (and past the target it stretches into a new full-size surface
    // first): stretch the visible part unblended, then copy that plainly.
    if (software_ && angle == 0 && flip == SDL_FLIP_NONE && c == Color4B(255, 255, 255, 255)) {
        // The destination in whole pixels, truncated as SDL does.
        const SDL_Rect d{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
        if ((d.w != src.w || d.h != src.h) && d.w > 0 && d.h > 0 && scaledCopy(tex, cache, src, d, mode)) {
            ++drawCalls;
            trianglesDrawn += 2;
            return true;
        }
    }
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (flip == SDL_FLIP_NONE && angle == 0) SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    ++drawCalls;
    trianglesDrawn += 2;
    return true;
}

// The part of src stretched to dst that the clip leaves visible, computed
// as SDL clips a scaled blit, so that stretching just that part samples
// the same source pixels. False when nothing is visible.
bool SdlRenderer::visibleScaledPart(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, SDL_Rect* outSrc,
                                    SDL_Rect* outDst) const {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
    const double sw = double(dst.w) / src.w, sh = double(dst.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w, sy1 = src.y + src.h;
    double dx0 = dst.x, dy0 = dst.y, dx1 = dst.x + dst.w, dy1 = dst.y + dst.h;
    if (sx0 < 0) dx0 -= sx0 * sw, sx0 = 0;
    if (sx1 > tw) dx1 -= (sx1 - tw) * sw, sx1 = tw;
    if (sy0 < 0) dy0 -= sy0 * sh, sy0 = 0;
    if (sy1 > th) dy1 -= (sy1 - th) * sh, sy1 = th;
    // The clip in SDL's pixels (y down), within the target.
    const int cx0 = std::max(0, int(std::lround(clip_.x0))), cx1 = std::min(w_, int(std::lround(clip_.x1)));
    const int cy0 = std::max(0, int(std::lround(h_ - clip_.y1))), cy1 = std::min(h_, int(std::lround(h_ - clip_.y0)));
    if (cx1 <= cx0 || cy1 <= cy0) return false;
    if (dx0 < cx0) sx0 += (cx0 - dx0) / sw, dx0 = cx0;
    if (dx1 > cx1) sx1 -= (dx1 - cx1) / sw, dx1 = cx1;
    if (dy0 < cy0) sy0 += (cy0 - dy0) / sh, dy0 = cy0;
    if (dy1 > cy1) sy1 -= (dy1 - cy1) / sh, dy1 = cy1;
    *outSrc = {int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
    *outDst = {int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
    const SDL_Rect bounds{cx0, cy0, cx1 - cx0, cy1 - cy0};
    SDL_Rect d;
    if (!SDL_IntersectRect(outDst, &bounds, &d)) return false;
    *outDst = d;
    return outSrc->w > 0 && outSrc->h > 0 && d.w > 0 && d.h > 0;
}

// A copy whose size differs from its source. A size asked for in two
// frames running is kept with the texture (cache, when given), so a
// picture shown at a fixed scale is stretched once; other sizes are
// stretched into a scratch texture kept for the purpose.
bool SdlRenderer::scaledCopy(SDL_Texture* tex, void* cache, const SDL_Rect& src, const SDL_Rect& dst,
                             SDL_BlendMode mode) {
    SDL_Rect s, d;
    if (!visibleScaledPart(tex, src, dst, &s, &d)) return true;  // nothing to draw
    auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    // What is kept depends on the source part and the visible size, not
    // on where the copy lands.
    const SDL_Rect size{0, 0, d.w, d.h};
    auto* h = static_cast<Handle*>(cache);
    SDL_Texture* from = nullptr;
    if (h && h->scaled && same(h->scaledSrc, s) && same(h->scaledDst, size)) {
        from = h->scaled;
        h->scaledFrame = frame_;
    } else {
        SDL_Texture* into = nullptr;
        const bool repeated = h && h->lastFrame + 1 >= frame_ && same(h->lastSrc, s) && same(h->lastDst, size);
        if (h) {
            h->lastSrc = s;
            h->lastDst = size;
            h->lastFrame = frame_;
        }
        // The kept copy is stretched into its top-left corner, so a size
        // that wanders (a pulsing button) reuses it while it is large
        // enough and not more than four times the size; one too small or
        // too large is replaced once a size repeats.
        int kw = 0, kh = 0;
        const bool fits = h && h->scaled && SDL_QueryTexture(h->scaled, nullptr, nullptr, &kw, &kh) == 0 && kw >= d.w &&
                          kh >= d.h && int64_t(kw) * kh <= 4 * int64_t(d.w) * d.h;
        if (repeated && !fits) {
            if (h->scaled) SDL_DestroyTexture(h->scaled);
            // An eighth to spare, so that a size growing by a pixel or two
            // a frame does not ask for a new texture each time.
            auto room = [](int n, int most) { return std::min(most, std::max(n, (n + n / 8 + 15) / 16 * 16)); };
            h->scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, room(d.w, w_),
                                          room(d.h, h_));
            if (h->scaled) ++texturesMade;
        }
        if (h && h->scaled && (fits || repeated)) {
            into = h->scaled;
            h->scaledSrc = s;
            h->scaledDst = size;
            h->scaledFrame = frame_;
        }
        if (!into) {
            if (!scratch_) {
                scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w_, h_);
                if (scratch_) ++texturesMade;
            }
            scratchFrame_ = frame_;
            into = scratch_;
        }
        if (!into || SDL_SetRenderTarget(renderer_, into) != 0) {
            SDL_SetRenderTarget(renderer_, drawingInto_);
            applyClipToSdl();
            return false;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderCopy(renderer_, tex, &s, &size);
        SDL_SetRenderTarget(renderer_, drawingInto_);
        applyClipToSdl();
        from = into;
    }
    SDL_SetTextureBlendMode(from, mode);
    SDL_RenderCopy(renderer_, from, &size, &d);
    return true;
}

// Flat upright quads (colour layers, dimming) as rectangle fills, for the
// same reason as copyQuad.
bool SdlRenderer::fillQuad(const Vertex v[4], Blend blend) {
    if (!(v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x)) return false;
    const Color4B c = v[0].color;
    if (!(v[1].color == c && v[2].color == c && v[3].color == c)) return false;
    float w = std::fabs(v[1].x - v[0].x), h = std::fabs(v[3].y - v[0].y);
    if (!(w > 0 && h > 0) || !std::isfinite(w + h + v[0].x + v[0].y) || c.a == 0) return true;
    SDL_FRect r{std::min(v[0].x, v[1].x), float(h_) - std::max(v[0].y, v[3].y), w, h};
    flush();
    if (software_ && blend == Blend::Normal && c.a != 255 && veilFill(r, c)) {
        ++drawCalls;
        trianglesDrawn += 2;
        return true;
    }
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlendMode(blend));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
    ++drawCalls;
    trianglesDrawn += 2;
    return true;
}

// SDL's software renderer blends a translucent fill pixel by pixel at
// about 11 ns each; an opaque picture of the colour copied with an alpha
// goes through its fast loop at under 1 ns. The picture is a strip as wide
// as the target, copied down the rectangle.
bool SdlRenderer::veilFill(const SDL_FRect& r, Color4B c) {
    constexpr int kStrip = 32;
    Veil* veil = nullptr;
    for (auto& v : veils_)
        if (v.color == Color3B(c.r, c.g, c.b)) veil = &v;
    if (!veil) {
        if (veils_.size() >= 4) {
            SDL_DestroyTexture(veils_.front().tex);
            veils_.erase(veils_.begin());
        }
        SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STATIC, w_, kStrip);
        if (!tex) return false;
        ++texturesMade;
        std::vector<uint8_t> px(size_t(w_) * kStrip * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = 255;
        }
        SDL_UpdateTexture(tex, nullptr, px.data(), w_ * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        veils_.push_back(Veil{Color3B(c.r, c.g, c.b), tex});
        veil = &veils_.back();
    }
    // Whole pixels as SDL truncates a fill, within the target.
    int x0 = int(r.x), y0 = int(r.y), x1 = x0 + int(r.w), y1 = y0 + int(r.h);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w_);
    y1 = std::min(y1, h_);
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_SetTextureAlphaMod(veil->tex, c.a);
    for (int y = y0; y < y1; y += kStrip) {
        const int hh = std::min(kStrip, y1 - y);
        const SDL_Rect from{0, 0, x1 - x0, hh}, to{x0, y, x1 - x0, hh};
        SDL_RenderCopy(renderer_, veil->tex, &from, &to);
    }
    return true;
}

void SdlRenderer::applyClipToSdl() {
    if (clip_.x0 <= 0 && clip_.y0 <= 0 && clip_.x1 >= w_ && clip_.y1 >= h_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = int(std::lround(clip_.x0)), x1 = int(std::lround(clip_.x1));
    int top = int(std::lround(h_ - clip_.y1)), bottom = int(std::lround(h_ - clip_.y0));
    SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::pushClip(const Rect& r) {
    flush();
    clips_.push_back(clip_);
    clip_.x0 = std::max(clip_.x0, r.minX());
    clip_.y0 = std::max(clip_.y0, r.minY());
    clip_.x1 = std::min(clip_.x1, r.maxX());
    clip_.y1 = std::min(clip_.y1, r.maxY());
    clipEmpty_ = clip_.x1 <= clip_.x0 || clip_.y1 <= clip_.y0;
    applyClipToSdl();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    flush();
    clip_ = clips_.back();
    clips_.pop_back();
    clipEmpty_ = clip_.x1 <= clip_.x0 || clip_.y1 <= clip_.y0;
    applyClipToSdl();
}

void SdlRenderer::endFrame() {
    flush();
    SDL_RenderFlush(renderer_);
    frameOpen_ = false;
    // A baked copy lives while it is drawn, going when unused for
    // kKeepUnusedFrames (an animation's frames come back within that). A
    // picture keeps its CPU copy only while copies are baked from it (a
    // fade bakes each frame; a steady tint once): it goes when no copy was
    // baked in this frame or the last one. A stretched copy not drawn in
    // this frame or the last one goes.
    for (Handle* h : liveHandles()) {
        if (h->owner != this) continue;
        // A picture without a plain copy keeps the baked copy it drew last:
        // it stands in for the plain copy, and without it the picture
        // would be decoded again.
        const Handle::Baked* last = nullptr;
        if (!h->tex)
            for (const auto& b : h->baked)
                if (!last || b.frame > last->frame) last = &b;
        const unsigned lastFrame = last ? last->frame : 0;
        for (size_t i = 0; i < h->baked.size();) {
            const bool stays = !h->tex && h->baked[i].frame == lastFrame;
            if (!stays && h->baked[i].frame + kKeepUnusedFrames < frame_) {
                SDL_DestroyTexture(h->baked[i].tex);
                h->baked.erase(h->baked.begin() + long(i));
            } else {
                ++i;
            }
        }
        if (h->scaled && h->scaledFrame + 1 < frame_) {
            SDL_DestroyTexture(h->scaled);
            h->scaled = nullptr;
        }
        if ((h->bakedAt == 0 || h->bakedAt + 1 < frame_) && (h->tex || !h->baked.empty()) && h->texture &&
            h->texture->hasPixels())
            h->texture->releasePixels();
    }
    // The bake's buffer (a picture's size) goes as well once nothing has
    // been baked for as long, and the scratch (the target's size) once
    // nothing has been stretched: a button pulsing now and then or a fade
    // every few frames keeps them, rather than mapping and clearing
    // megabytes again each time.
    if (bakedAt_ + kKeepUnusedFrames < frame_ && !bakeBuffer_.empty()) std::vector<uint8_t>().swap(bakeBuffer_);
    if (scratch_ && scratchFrame_ + kKeepUnusedFrames < frame_) {
        SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
    }
}

void SdlRenderer::present() {
    if (frameOpen_) endFrame();
    if (surface_) return;  // headless: the surface is the frame
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        SDL_SetRenderTarget(renderer_, target_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

std::vector<uint8_t> SdlRenderer::readPixels() const {
    std::vector<uint8_t> px(size_t(w_) * h_ * 4);
    if (surface_) {
        SDL_RenderFlush(renderer_);
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        auto* src = static_cast<const uint8_t*>(surface_->pixels);
        for (int y = 0; y < h_; ++y)
            std::copy(src + size_t(y) * surface_->pitch, src + size_t(y) * surface_->pitch + size_t(w_) * 4,
                      px.begin() + size_t(y) * w_ * 4);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        return px;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w_ * 4) != 0) {
        log("renderer: cannot read the frame: %s", SDL_GetError());
        return {};
    }
    return px;
}

bool SdlRenderer::saveFrame(const std::string& path) {
    std::vector<uint8_t> px = readPixels();
    if (px.empty()) return false;
    Ref<Image> img(Image::create());
    if (!img || !img->initWithRGBA(w_, h_, px.data())) return false;
    if (!img->saveToFile(path, true)) {
        log("renderer: cannot save the frame to %s", path.c_str());
        return false;
    }
    return true;
}

void SdlRenderer::dropOwnTextures() {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    for (auto& v : veils_) SDL_DestroyTexture(v.tex);
    veils_.clear();
}

// A target texture of the same SDL renderer, so every texture it already
// holds draws as it does on screen.
class SdlImage : public OffscreenImage {
public:
    SdlImage(SdlRenderer* owner, SDL_Texture* tex, int w, int h) : owner_(owner), tex_(tex), w_(w), h_(h) {
        owner_->images_.push_back(this);
    }
    ~SdlImage() override {
        if (owner_) {
            auto& list = owner_->images_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        if (tex_) SDL_DestroyTexture(tex_);
    }
    int width() const override { return w_; }
    int height() const override { return h_; }
    // The renderer's graphics went: the texture with them.
    void lose() {
        if (tex_) SDL_DestroyTexture(tex_);
        tex_ = nullptr;
        owner_ = nullptr;
    }
    SDL_Texture* texture(const SdlRenderer* r) const { return owner_ == r ? tex_ : nullptr; }

private:
    SdlRenderer* owner_;
    SDL_Texture* tex_;
    int w_, h_;
};

void SdlRenderer::dropImages() {
    std::vector<SdlImage*> images = std::move(images_);
    images_.clear();
    for (SdlImage* i : images) i->lose();
}

std::unique_ptr<OffscreenImage> SdlRenderer::createImage(int w, int h, Color4B clear) {
    if (w <= 0 || h <= 0 || w > Image::kMaxDimension || h > Image::kMaxDimension) return nullptr;
    flush();
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) {
        log("renderer: cannot make a %dx%d image to draw into: %s", w, h, SDL_GetError());
        return nullptr;
    }
    if (SDL_SetRenderTarget(renderer_, tex) != 0) {
        log("renderer: cannot draw into an image: %s", SDL_GetError());
        SDL_DestroyTexture(tex);
        SDL_SetRenderTarget(renderer_, drawingInto_);
        applyClipToSdl();
        return nullptr;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, drawingInto_);
    applyClipToSdl();
    return std::make_unique<SdlImage>(this, tex, w, h);
}

// The state of the frame (target, size, clip stack, batch, scratch and
// veils, counters) is put aside while the image is drawn into, and back
// afterwards.
bool SdlRenderer::drawIntoImage(OffscreenImage& image, const Rect& part, const std::function<void(Renderer&)>& draw) {
    auto* img = dynamic_cast<SdlImage*>(&image);
    SDL_Texture* tex = img ? img->texture(this) : nullptr;
    if (!tex || !draw) return false;
    flush();
    if (SDL_SetRenderTarget(renderer_, tex) != 0) {
        log("renderer: cannot draw into an image: %s", SDL_GetError());
        SDL_SetRenderTarget(renderer_, drawingInto_);
        applyClipToSdl();
        return false;
    }
    std::vector<ClipRect> clips = std::move(clips_);
    // The frame's own scratch and veils are sized to the frame: the image
    // gets its own, dropped afterwards.
    SDL_Texture* scratch = scratch_;
    std::vector<Veil> veils = std::move(veils_);
    scratch_ = nullptr;
    veils_.clear();
    SDL_Texture* into = drawingInto_;
    drawingInto_ = tex;
    const ClipRect clip = clip_;
    const bool clipEmpty = clipEmpty_, frameOpen = frameOpen_;
    const int fw = w_, fh = h_;
    const unsigned calls = drawCalls, triangles = trianglesDrawn;
    w_ = image.width();
    h_ = image.height();
    clips_.clear();
    clip_ = {std::max(0.0f, part.minX()), std::max(0.0f, part.minY()), std::min(float(w_), part.maxX()),
             std::min(float(h_), part.maxY())};
    clipEmpty_ = clip_.x1 <= clip_.x0 || clip_.y1 <= clip_.y0;
    frameOpen_ = true;
    applyClipToSdl();
    if (!clipEmpty_) draw(*this);
    flush();

    SDL_SetRenderTarget(renderer_, into);
    dropOwnTextures();
    scratch_ = scratch;
    veils_ = std::move(veils);
    drawingInto_ = into;
    w_ = fw;
    h_ = fh;
    clips_ = std::move(clips);
    clip_ = clip;
    clipEmpty_ = clipEmpty;
    frameOpen_ = frameOpen;
    drawCalls = calls;
    trianglesDrawn = triangles;
    applyClipToSdl();
    return true;
}

bool SdlRenderer::readImage(OffscreenImage& image, std::vector<uint8_t>& rgba) {
    rgba.clear();
    auto* img = dynamic_cast<SdlImage*>(&image);
    SDL_Texture* tex = img ? img->texture(this) : nullptr;
    if (!tex) return false;
    flush();
    if (SDL_SetRenderTarget(renderer_, tex) != 0) {
        SDL_SetRenderTarget(renderer_, drawingInto_);
        applyClipToSdl();
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    rgba.resize(size_t(image.width()) * image.height() * 4);
    const bool good =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), image.width() * 4) == 0;
    if (!good) log("renderer: cannot read the image drawn off screen: %s", SDL_GetError());
    SDL_SetRenderTarget(renderer_, drawingInto_);
    applyClipToSdl();
    if (!good) rgba.clear();
    return good;
}

void SdlRenderer::resetGraphicsState() {
    batch_.clear();
    dropImages();
    dropHandlesOf(this);
    dropOwnTextures();
    if (sheet_) SDL_DestroyTexture(sheet_);
    sheet_ = nullptr;
}

}  // namespace eng::backend
