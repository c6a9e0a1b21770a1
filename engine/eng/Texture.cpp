// Textures keep their decoded pixels until the backend holds its own copy;
// a texture from a file decodes them again when asked, and the cache can
// re-decode every texture from its file (a lost graphics context).
#include "eng/Texture.h"
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Image.h"
#include "eng/Log.h"

namespace eng {

namespace {
// Never 0, because invalidate() writes 0 into a texture's backendGeneration to make it differ from
// every current generation.
unsigned g_generation = 1;
}

void (*Texture::releaseHandle)(void* handle) = nullptr;

Texture* Texture::createWithImage(Image* image, float contentScale) {
    if (!image) return nullptr;
    return createWithRGBA(image->getWidth(), image->getHeight(), image->rgba(), contentScale);
}

Texture* Texture::createWithRGBA(int w, int h, std::vector<uint8_t> rgba, float contentScale) {
    // The buffer must hold exactly four bytes per pixel, so 2 x 3 needs 24. Widening to size_t
    // before multiplying keeps large sizes from overflowing int.
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return nullptr;
    auto* t = new Texture();
    t->w_ = w;
    t->h_ = h;
    t->scale_ = contentScale > 0 ? contentScale : 1.0f;
    t->rgba_ = std::move(rgba);
    t->autorelease();
    return t;
}

bool Texture::replacePixels(int w, int h, std::vector<uint8_t> rgba) {
    // A rejected call leaves the old size and pixels untouched.
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return false;
    w_ = w;
    h_ = h;
    rgba_ = std::move(rgba);
    invalidate();
    return true;
}

const std::vector<uint8_t>& Texture::pixels() const {
    // Pixels dropped by releasePixels() are decoded again on demand. The file must still have the
    // same dimensions, since w_ and h_ are already in use; otherwise the returned vector is empty.
    // The reference is to the member itself, so a later releasePixels() or replacePixels() changes
    // what it shows.
    if (rgba_.empty() && !path_.empty()) {
        Image img;
        if (img.initWithImageFile(path_) && img.getWidth() == w_ && img.getHeight() == h_) {
            rgba_ = std::move(img.rgba());
        } else {
            log("Texture: cannot decode \"%s\" again", path_.c_str());
        }
    }
    return rgba_;
}

bool Texture::releasePixels() {
    // Without a path the pixels could not be decoded again, so they are kept.
    if (path_.empty() || rgba_.empty()) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(rgba_);
    return true;
}

void Texture::invalidate() { backendGeneration = 0; }

unsigned Texture::currentGeneration() { return g_generation; }

void Texture::invalidateAll() {
    // Unsigned overflow wraps to 0, which is reserved for invalidated textures, so the count skips
    // to 1.
    if (++g_generation == 0) g_generation = 1;
}

Texture::~Texture() {
    if (backendHandle && releaseHandle) releaseHandle(backendHandle);
    backendHandle = nullptr;
}

TextureCache* TextureCache::instance() {
    static TextureCache* c = new TextureCache();  // lives as long as the process
    return c;
}

namespace {
bool decode(const std::string& path, Image& img) {
    if (path.empty()) return false;
    return img.initWithImageFile(path) && img.getWidth() > 0 && img.getHeight() > 0;
}
}  // namespace

Texture* TextureCache::addImage(const std::string& path) {
    // Only successes are cached, so a path that failed is tried again on the next call.
    if (Texture* t = textureForKey(path)) return t;
    Image img;
    if (!decode(path, img)) {
        log("TextureCache: cannot load image \"%s\"", path.c_str());
        return nullptr;
    }
    // The decoded pixels move into the texture rather than being copied.
    const int w = img.getWidth(), h = img.getHeight();
    Texture* t = Texture::createWithRGBA(w, h, std::move(img.rgba()), Director::instance()->getContentScaleFactor());
    if (!t) {
        log("TextureCache: cannot load image \"%s\"", path.c_str());
        return nullptr;
    }
    t->setPath(path);
    cache_[path] = t;
    return t;
}

// Works in three stages: read the files here, decode them on several threads, then create and
// cache the textures here. Each thread writes only to the slots of the index it claimed, so the
// vectors need no lock, but they must not be resized while threads run.
size_t TextureCache::addImages(const std::vector<std::string>& paths) {
    std::vector<std::string> todo;
    // Skips cached paths and repeats: with nothing cached, {a, a, b} leaves {a, b} to load.
    for (const std::string& p : paths)
        if (!textureForKey(p) && std::find(todo.begin(), todo.end(), p) == todo.end()) todo.push_back(p);
    std::vector<std::unique_ptr<Image>> images(todo.size());
    for (auto& img : images) img = std::make_unique<Image>();
    // The files are read here (the asset store is the main thread's), the
    // pixels decoded on the helpers.
    std::vector<std::vector<unsigned char>> bytes(todo.size());
    // char rather than bool, because vector<bool> packs neighbours into shared bytes and threads
    // writing different indexes would race.
    std::vector<char> decoded(todo.size(), 0);
    for (size_t i = 0; i < todo.size(); ++i) {
        bool ok = false;
        bytes[i] = Files::instance()->getFileData(todo[i], &ok);
        // Empty bytes mark a failed read; the decoding loop skips them and decoded stays 0.
        if (!ok) bytes[i].clear();
    }
    std::vector<std::vector<std::string>> lines(todo.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to exactly one thread, so a slow picture does not hold up the
        // others.
        for (size_t i; (i = next.fetch_add(1)) < todo.size();) {
            if (bytes[i].empty()) continue;
            HeldLogLines held;
            Image& img = *images[i];
            decoded[i] =
                img.initWithImageData(bytes[i].data(), bytes[i].size()) && img.getWidth() > 0 && img.getHeight() > 0;
            // Frees the encoded file as soon as it is decoded, to keep peak memory down.
            std::vector<unsigned char>().swap(bytes[i]);
            lines[i] = std::move(held.lines);
        }
    };
    // The main thread decodes too; a few helpers at most, as a phone has
    // few fast cores and the pictures are megabytes each.
    const size_t helpers =
        std::min<size_t>({todo.size() ? todo.size() - 1 : 0, 3, std::max(1u, std::thread::hardware_concurrency()) - 1});
    // Five pictures on eight hardware threads give min(4, 3, 7) = 3 helpers beside this thread.
    // hardware_concurrency() may return 0 when unknown; the max turns that into 1, and so into no
    // helpers.
    std::vector<std::thread> threads;
    for (size_t k = 0; k < helpers; ++k) threads.emplace_back(work);
    work();
    // After the joins, everything the helpers wrote is visible here and no thread still refers to
    // these locals.
    for (auto& t : threads) t.join();
    const float scale = Director::instance()->getContentScaleFactor();
    for (size_t i = 0; i < todo.size(); ++i) {
        // Lines held during decoding are logged here in request order, whichever thread finished
        // first.
        for (const std::string& line : lines[i]) logLine(line);
        Image& img = *images[i];
        Texture* t = decoded[i] ? Texture::createWithRGBA(img.getWidth(), img.getHeight(), std::move(img.rgba()), scale)
                                : nullptr;
        if (!t) {
            log("TextureCache: cannot load image \"%s\"", todo[i].c_str());
            continue;
        }
        t->setPath(todo[i]);
        cache_[todo[i]] = t;
    }
    size_t cached = 0;
    // Counts entries of the request, not distinct textures: {a, a, b} returns 3 when both load.
    for (const std::string& p : paths) cached += textureForKey(p) != nullptr;
    return cached;
}

Texture* TextureCache::textureForKey(const std::string& path) const {
    auto it = cache_.find(path);
    return it == cache_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* t) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.get() == t) {
            cache_.erase(it);
            return;
        }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 means the cache holds the only reference. erase() returns the next
        // iterator, so the loop advances by itself only when it keeps an entry.
        if (it->second->refCount() == 1) it = cache_.erase(it);
        else ++it;
    }
}

void TextureCache::reloadAllTextures() {
    for (auto& [key, tex] : cache_) {
        Image img;
        const std::string& path = tex->getPath().empty() ? key : tex->getPath();
        if (!decode(path, img) || !tex->replacePixels(img.getWidth(), img.getHeight(), img.rgba())) {
            // keep the pixels in memory: a stale picture beats a hole
            log("TextureCache: cannot reload image \"%s\"", path.c_str());
            tex->invalidate();
        }
    }
}

void TextureCache::removeAllTextures() { cache_.clear(); }

}  // namespace eng
