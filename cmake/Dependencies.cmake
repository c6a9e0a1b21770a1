# The libraries under the game, one imported target each so that every
# target names only what it uses: PkgConfig::SDL (SDL2 with its image, font
# and mixer libraries), PkgConfig::PNG, PkgConfig::FONTCONFIG, PkgConfig::CURL,
# PkgConfig::SQLITE, PkgConfig::JANSSON, Threads::Threads; and the JNI
# headers in SALON_JNI_INCLUDE_DIRS.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

if(ANDROID)
  include(${CMAKE_CURRENT_LIST_DIR}/Android.cmake)
  return()
endif()

pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
# The game's own pictures are decoded by libpng directly (SDL_image decodes
# the rest, and everything on a build without it).
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(JANSSON REQUIRED IMPORTED_TARGET jansson)
find_package(Java 17 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED)
set(SALON_JNI_INCLUDE_DIRS ${JNI_INCLUDE_DIRS})
