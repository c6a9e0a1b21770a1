// Packed assets through SDL's file reader: on a phone SDL_RWFromFile opens
// a relative path inside the package's assets, on a desktop a plain file.
#include <SDL.h>
#include "eng/AssetFile.h"

namespace eng::assetfile {

bool exists(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    // A folder opens on a desktop, but reads nothing.
    Sint64 size = SDL_RWsize(rw);
    unsigned char byte = 0;
    bool file = size == 0 || (size > 0 && SDL_RWread(rw, &byte, 1, 1) == 1);
    SDL_RWclose(rw);
    return file;
}

bool read(const std::string& path, std::vector<unsigned char>& out, size_t cap, std::string& error) {
    out.clear();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    Sint64 size = SDL_RWsize(rw);
    if (size > Sint64(cap)) {
        SDL_RWclose(rw);
        error = "larger than the cap";
        return false;
    }
    if (size > 0) out.reserve(size_t(size));
    unsigned char buf[65536];
    for (;;) {
        size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
        if (n == 0) break;
        // The size told may be unknown (-1) or wrong: the cap holds regardless.
        if (out.size() + n > cap) {
            SDL_RWclose(rw);
            out.clear();
            error = "larger than the cap";
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    SDL_RWclose(rw);
    // A read that stops short of the size told is an error, not the end.
    if (size >= 0 && out.size() != size_t(size)) {
        out.clear();
        error = "read stopped short";
        return false;
    }
    if (size < 0 && out.empty()) {
        error = "not a readable file";
        return false;
    }
    return true;
}

}  // namespace eng::assetfile
