// The SDL2 implementation of the engine's renderer. Headless it draws with
// the software renderer into an RGBA surface; in a window it draws into a
// target texture that is copied to the window on present, so the last frame
// can always be read back for screenshots.
#pragma once
#include <memory>
#include <vector>
#include <SDL.h>
#include "eng/Renderer.h"

namespace eng::backend {

// Clips a convex polygon to an axis-aligned rectangle (Sutherland-Hodgman),
// interpolating texture coordinates and colour. Writes at most n + 4
// vertices to out and returns their count (0 when nothing is left).
int clipPolygon(const Vertex* in, int n, float x0, float y0, float x1, float y1, Vertex* out);

class SdlImage;

class SdlRenderer : public Renderer {
public:
    // Off-screen: a software renderer on a surface of w x h pixels.
    static SdlRenderer* createHeadless(int w, int h);
    // On a window: its own renderer plus a target texture of w x h.
    static SdlRenderer* createForWindow(SDL_Window* window, int w, int h);
    // Presenting waits for the display's next refresh.
    bool hasVsync() const { return vsync_; }
    ~SdlRenderer() override;

    void beginFrame(Color4B clearColor) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend = Blend::Normal) override;
    void drawQuad(Texture* texture, const Vertex v[4], Blend blend = Blend::Normal) override;
    // On the software renderer each sprite is baked (sampled to its size,
    // its colour multiplied in) into a sheet, then copied plainly.
    void drawSprites(Texture* texture, const SpriteRect* sprites, int count, Blend blend = Blend::Normal) override;
    // Turned ones too, each baked upright over the pixels it covers.
    void drawTurnedSprites(Texture* texture, const Vertex* corners, int count, Blend blend = Blend::Normal) override;
    // The sheet's size in pixels; larger sprites are drawn as triangles.
    static constexpr int kSheetSize = 512, kLargestSheetSprite = 128;
    void pushClip(const Rect& r) override;
    void popClip() override;
    void endFrame() override;
    bool saveFrame(const std::string& path) override;
    std::unique_ptr<OffscreenImage> createImage(int w, int h, Color4B clear) override;
    bool drawIntoImage(OffscreenImage& image, const Rect& part, const std::function<void(Renderer&)>& draw) override;
    bool readImage(OffscreenImage& image, std::vector<uint8_t>& rgba) override;
    std::vector<uint8_t> readFrame() const override { return readPixels(); }
    void resetGraphicsState() override;
    void prepareCopy(Texture* texture, Color4B color) override;

    // Window mode: shows the finished frame.
    void present();
    // The last frame as RGBA rows (row 0 at the top); empty on failure.
    std::vector<uint8_t> readPixels() const;
    int width() const { return w_; }
    int height() const { return h_; }
    SDL_Renderer* sdl() const { return renderer_; }
    // Sends what is batched to SDL.
    void flush();
    // Frames a baked copy outlives its last use (the last one drawn of a
    // picture without a plain copy stays while the picture lives).
    static constexpr unsigned kKeepUnusedFrames = 60;
    // SDL textures made for the renderer's own copies (faded and tinted,
    // stretched, veils): after the first frames of a state, none a frame.
    unsigned texturesMade = 0;

private:
    static SdlRenderer* make(SDL_Renderer* r, int w, int h);
    SdlRenderer() = default;
    SDL_Texture* textureFor(Texture* t, bool* opaque = nullptr);
    // A copy of t with its colour and alpha multiplied by c, kept with t
    // and shared by every draw of t with c in a frame; nullptr when t has
    // too many colours at once (then it is drawn modulated). opaque: every
    // pixel of t has alpha 255. part: the pixels of t the copy holds, all of
    // them unless it was trimmed (trim: transparent margins left out).
    SDL_Texture* bakedTextureFor(Texture* t, Color4B c, bool* opaque = nullptr, SDL_Rect* part = nullptr,
                                 bool trim = false);
    void batch(SDL_Texture* tex, Blend blend, const Vertex* v, int count);
    void emitTriangleClipped(const Vertex* v);
    void emit(const Vertex& v);
    void emitClipped(const Vertex* v, int count);
    // cache: the texture's handle, where scaled copies of it are kept
    // (nullptr for copies that change from frame to frame).
    bool copyQuad(SDL_Texture* tex, void* cache, bool opaque, const Vertex v[4], Blend blend);
    bool scaledCopy(SDL_Texture* tex, void* cache, const SDL_Rect& src, const SDL_Rect& dst, SDL_BlendMode mode);
    bool visibleScaledPart(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, SDL_Rect* outSrc,
                           SDL_Rect* outDst) const;
    bool fillQuad(const Vertex v[4], Blend blend);
    bool veilFill(const SDL_FRect& r, Color4B c);
    void dropOwnTextures();
    void drawSheet(SDL_BlendMode mode, int usedRows);
    // Starts a pass of sprites of `texture` through the sheet (what is
    // batched drawn first): the picture's pixels to bake from, or nullptr
    // when they are not to be baked (drawn as triangles instead).
    const std::vector<uint8_t>* beginSheet(Texture* texture);
    // Where the next sprite of pw x ph goes in the sheet, drawing what it
    // holds first when it is full.
    struct SheetCursor {
        int x = 0, y = 0, rowHeight = 0;
    };
    void placeInSheet(SheetCursor& at, int pw, int ph, SDL_BlendMode mode);
    // A sprite that is not baked: what the sheet holds so far is drawn,
    // then its two triangles.
    void trianglesAfterSheet(SheetCursor& at, SDL_BlendMode mode, Texture* texture, const Vertex v[6], Blend blend);
    void applyClipToSdl();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Texture* target_ = nullptr;   // window target
    bool vsync_ = false;
    int w_ = 0, h_ = 0;
    struct ClipRect {
        float x0, y0, x1, y1;
    };  // window points, y up
    std::vector<ClipRect> clips_;
    ClipRect clip_{};
    bool clipEmpty_ = false;

    // The current batch: consecutive triangles sharing texture and blend.
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    Blend batchBlend_ = Blend::Normal;
    bool frameOpen_ = false;
    // SDL's software renderer: modulated, scaled and filled blends are
    // slow there, so they are turned into plain copies.
    bool software_ = false;
    unsigned frame_ = 1;               // counts beginFrame calls
    std::vector<uint8_t> bakeBuffer_;  // pixels of the copy being baked
    unsigned bakedAt_ = 0;             // the frame that last used it
    unsigned scratchFrame_ = 0;        // the frame that last stretched into scratch_
    SDL_Texture* scratch_ = nullptr;   // target-sized, for stretching
    friend class SdlImage;
    std::vector<SdlImage*> images_;  // alive, to be emptied when the graphics go
    void dropImages();
    SDL_Texture* drawingInto_ = nullptr;  // target_, or an image being drawn off screen
    struct Veil {
        Color3B color;
        SDL_Texture* tex;  // opaque strip of the colour
    };
    std::vector<Veil> veils_;
    // Sprites baked for the copies being made: CPU pixels, their texture,
    // and where each baked sprite goes.
    std::vector<uint8_t> sheetPixels_;
    SDL_Texture* sheet_ = nullptr;
    struct SheetCopy {
        SDL_Rect from, to;
    };
    std::vector<SheetCopy> sheetCopies_;
    std::vector<int> sheetColumns_;  // texel column of each column of a sprite
};

}  // namespace eng::backend
