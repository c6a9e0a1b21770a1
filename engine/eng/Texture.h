// Textures: decoded RGBA pixels kept in memory (so every texture can be
// reloaded when the graphics context is recreated) plus the backend's handle.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "eng/Object.h"
#include "eng/Types.h"

namespace eng {

class Image;

class Texture : public Object {
public:
    // contentScale: points = pixels / contentScale. Images loaded from files
    // use the director's content scale factor at load time; labels use 1.
    static Texture* createWithImage(Image* image, float contentScale);
    static Texture* createWithRGBA(int w, int h, std::vector<uint8_t> rgba, float contentScale);
    int pixelsWide() const { return w_; }
    int pixelsHigh() const { return h_; }
    Size getContentSize() const { return {w_ / scale_, h_ / scale_}; }
    float getContentScale() const { return scale_; }
    // Straight alpha, row 0 at the top. A texture whose pixels were
    // released decodes them again from its file here (empty if it cannot).
    const std::vector<uint8_t>& pixels() const;
    // Drops the CPU copy once the backend holds its own, for a texture
    // that can decode it again (one with a file); false otherwise.
    bool releasePixels();
    bool hasPixels() const { return !rgba_.empty(); }
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

    // For the backend: an opaque handle it creates from pixels(), and a
    // generation bumped whenever the pixels or the graphics context change.
    // A handle is current while backendGeneration == currentGeneration()
    // (which is never 0); otherwise the backend refreshes it from pixels().
    // The destructor gives any handle to releaseHandle.
    void* backendHandle = nullptr;
    unsigned backendGeneration = 0;
    void invalidate();  // drops the handle's validity; recreated on next draw
    static unsigned currentGeneration();
    static void invalidateAll();  // graphics context lost

    // New pixels for the same texture object (a reload), keeping its
    // content scale; false (and nothing changed) if the sizes do not match.
    bool replacePixels(int w, int h, std::vector<uint8_t> rgba);

    ~Texture() override;
    // Set by the backend: frees a handle.
    static void (*releaseHandle)(void* handle);

private:
    int w_ = 0, h_ = 0;
    float scale_ = 1;
    mutable std::vector<uint8_t> rgba_;
    std::string path_;
};

class TextureCache {
public:
    static TextureCache* instance();
    // Resolves path through Files, decodes, caches by the given path.
    // nullptr (and a log line) when missing or undecodable.
    Texture* addImage(const std::string& path);
    // addImage for each path, those not cached yet decoded side by side on
    // a few threads (a scene's pictures cost one decode of the largest
    // rather than the sum). Missing or undecodable ones are logged as by
    // addImage. Returns how many of paths are cached afterwards.
    size_t addImages(const std::vector<std::string>& paths);
    Texture* textureForKey(const std::string& path) const;
    void removeTexture(Texture* t);
    void removeUnusedTextures();  // those only the cache holds
    // Re-decodes every cached texture from its file (graphics context lost).
    void reloadAllTextures();
    void removeAllTextures();
    size_t count() const { return cache_.size(); }

private:
    std::map<std::string, Ref<Texture>> cache_;
};

}  // namespace eng
