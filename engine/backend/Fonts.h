// The font side of the backend: SDL_ttf start-up and a cache of opened fonts.
#pragma once
#include <string>

// SDL_ttf's own name for its font record.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace eng::backend {

void initFonts();
// Closes every cached font (the platform's shutdown).
void closeFonts();
// An opened font for (file, pixel size), cached; nullptr if it cannot open.
TTF_Font* fontFor(const std::string& file, int size);
// The file fontconfig picks for a family name ("" if none).
std::string matchFontFamily(const std::string& family);

}  // namespace eng::backend
