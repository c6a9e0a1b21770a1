// Image decoding and PNG encoding on SDL_image, in memory. The game's own
// pictures (8-bit RGB or RGBA PNGs) are decoded by libpng straight into
// their RGBA pixels where the build has it: SDL_image's way makes a surface,
// converts it into another and copies that, each a fresh mapping of
// megabytes whose pages fault in one by one.
#include <SDL.h>
#include <SDL_image.h>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include "eng/ImageCodec.h"
#ifdef SALON_HAVE_LIBPNG
#include <png.h>
#endif

namespace eng::codec {

namespace {

#ifdef SALON_HAVE_LIBPNG
struct PngRead {
    const unsigned char* data;
    size_t size, at;
    char error[160];
};

void pngError(png_structp png, png_const_charp message) {
    auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    if (n > r->size - r->at) png_error(png, "truncated PNG data");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

enum class Fast { Decoded, Failed, NotMine };

// The part that libpng may leave by png_longjmp: no object here owns memory
// but out, which outlives it. Kept out of line so that the caller's strings
// are not in a function that calls setjmp.
__attribute__((noinline)) Fast readPngRows(png_structp png, png_infop info, PngRead& r, Decoded& out) {
    volatile Fast result = Fast::Failed;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &r, pngReadBytes);
        png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        png_read_info(png, info);
        png_uint_32 w = 0, h = 0;
        int depth = 0, type = 0, interlace = 0;
        png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
        if (depth != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGBA) ||
            interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS)) {
            result = Fast::NotMine;
        } else {
            if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
            png_read_update_info(png, info);
            const size_t stride = size_t(w) * 4;
            out.width = int(w);
            out.height = int(h);
            out.rgba.resize(stride * h);
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out.rgba.data() + stride * y, nullptr);
            png_read_end(png, nullptr);
            result = Fast::Decoded;
        }
    }
    return result;
}

// 8-bit RGB and RGBA, not interlaced, without a transparent colour: read row
// by row into the pixels (RGB gains an opaque alpha). Everything else is
// left to SDL_image (NotMine). The zlib stream's Adler-32 is not checked:
// the chunks' CRC-32, which libpng checks, covers the same bytes.
Fast decodePngFast(const unsigned char* data, size_t n, Decoded& out, std::string& error) {
    PngRead r{data, n, 0, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, pngError, pngWarning);
    if (!png) return Fast::NotMine;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Fast::NotMine;
    }
    const Fast result = readPngRows(png, info, r, out);
    png_destroy_read_struct(&png, &info, nullptr);
    if (result == Fast::Failed) {
        out = Decoded();
        error = std::string("cannot decode image: ") + r.error;
    }
    return result;
}
#endif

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
#ifdef SALON_HAVE_LIBPNG
    if (f == Image::Format::Png) {
        const Fast fast = decodePngFast(data, n, out, error);
        if (fast != Fast::NotMine) return fast == Fast::Decoded;
        out = Decoded();
    }
#endif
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
