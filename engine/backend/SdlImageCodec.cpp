// Image decoding and PNG encoding on SDL_image, in memory.
#include <SDL.h>
#include <SDL_image.h>
#include <climits>
#include <cstring>
#include <mutex>
#include "eng/ImageCodec.h"

namespace eng::codec {

namespace {

void initDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_TIF); });
}

// An SDL_RWops that appends whatever is written to a byte vector, so a PNG
// can be encoded in memory and then written atomically.
Sint64 vecSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}
Sint64 vecSeek(SDL_RWops* rw, Sint64 off, int whence) {
    auto* v = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    if (whence == RW_SEEK_CUR && off == 0) return static_cast<Sint64>(v->size());
    if (whence == RW_SEEK_END && off == 0) return static_cast<Sint64>(v->size());
    return SDL_SetError("seek not supported");
}
size_t vecRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t vecWrite(SDL_RWops* rw, const void* p, size_t size, size_t num) {
    auto* v = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* b = static_cast<const unsigned char*>(p);
    v->insert(v->end(), b, b + size * num);
    return num;
}
int vecClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool decode(Image::Format f, const unsigned char* data, size_t n, Decoded& out, std::string& error) {
    out = Decoded();
    error.clear();
    if (n > INT_MAX) return false;
    initDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(n));
    if (!rw) return false;
    SDL_Surface* s = f == Image::Format::Png    ? IMG_LoadPNG_RW(rw)
                     : f == Image::Format::Jpeg ? IMG_LoadJPG_RW(rw)
                                                : IMG_LoadTIF_RW(rw);
    SDL_RWclose(rw);
    if (!s) {
        error = std::string("cannot decode image: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) {
        error = std::string("cannot convert image: ") + SDL_GetError();
        return false;
    }
    // Image refuses the size afterwards; nothing is copied for a size it
    // would refuse.
    out.width = c->w;
    out.height = c->h;
    if (c->w <= 0 || c->h <= 0 || c->w > Image::kMaxDimension || c->h > Image::kMaxDimension) {
        SDL_FreeSurface(c);
        return true;
    }
    out.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    bool locked = SDL_MUSTLOCK(c) ? SDL_LockSurface(c) == 0 : true;
    if (locked) {
        for (int y = 0; y < c->h; ++y)
            memcpy(&out.rgba[static_cast<size_t>(y) * c->w * 4],
                   static_cast<const unsigned char*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                   static_cast<size_t>(c->w) * 4);
        if (SDL_MUSTLOCK(c)) SDL_UnlockSurface(c);
    }
    SDL_FreeSurface(c);
    if (!locked) {
        out = Decoded();
        return false;
    }
    return true;
}

bool encodePng(int w, int h, const uint8_t* rgba, bool withoutAlpha, std::vector<unsigned char>& bytes,
               std::string& error) {
    bytes.clear();
    error.clear();
    initDecoders();
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!src) return false;
    SDL_Surface* out = src;
    if (withoutAlpha) {
        // Conversion copies colour and drops alpha (no blending against black).
        out = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGB24, 0);
        if (!out) {
            SDL_FreeSurface(src);
            return false;
        }
    }
    bool good = false;
    if (SDL_RWops* rw = SDL_AllocRW()) {
        rw->size = vecSize;
        rw->seek = vecSeek;
        rw->read = vecRead;
        rw->write = vecWrite;
        rw->close = vecClose;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &bytes;
        good = IMG_SavePNG_RW(out, rw, 1) == 0;
    }
    if (out != src) SDL_FreeSurface(out);
    SDL_FreeSurface(src);
    if (!good || bytes.empty()) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace eng::codec
