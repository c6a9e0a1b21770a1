# Dependencies of an Android build (the NDK's toolchain through Gradle's
# CMake integration; docs/android.md). SDL2 and its image, font and mixer
# libraries are built from their sources; curl, SQLite, jansson and
# fontconfig come built for the ABI from one prefix with pkg-config files.
# Whatever is missing is said in one configure error, before any target
# would fail to find it.
set(SALON_ANDROID_SDL2_SOURCE "" CACHE PATH "SDL2 source tree (2.26 or later)")
set(SALON_ANDROID_SDL2_IMAGE_SOURCE "" CACHE PATH "SDL2_image source tree")
set(SALON_ANDROID_SDL2_TTF_SOURCE "" CACHE PATH "SDL2_ttf source tree")
set(SALON_ANDROID_SDL2_MIXER_SOURCE "" CACHE PATH "SDL2_mixer source tree")
set(SALON_ANDROID_PREFIX "" CACHE PATH
    "Prefix holding curl, SQLite, jansson and fontconfig built for ${ANDROID_ABI}, with lib/pkgconfig")

set(missing)
foreach(var SALON_ANDROID_SDL2_SOURCE SALON_ANDROID_SDL2_IMAGE_SOURCE SALON_ANDROID_SDL2_TTF_SOURCE
            SALON_ANDROID_SDL2_MIXER_SOURCE)
  if(NOT EXISTS "${${var}}/CMakeLists.txt")
    list(APPEND missing "${var}: no CMakeLists.txt in \"${${var}}\"")
  endif()
endforeach()
if(NOT PKG_CONFIG_FOUND)
  list(APPEND missing "pkg-config on the build machine")
elseif(NOT SALON_ANDROID_PREFIX OR NOT IS_DIRECTORY "${SALON_ANDROID_PREFIX}/lib/pkgconfig")
  list(APPEND missing "SALON_ANDROID_PREFIX: no lib/pkgconfig in \"${SALON_ANDROID_PREFIX}\"")
else()
  # Only the prefix counts: the build machine's own libraries are for
  # another processor.
  set(ENV{PKG_CONFIG_LIBDIR} "${SALON_ANDROID_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  foreach(pair "CURL;libcurl" "SQLITE;sqlite3" "JANSSON;jansson" "FONTCONFIG;fontconfig")
    list(GET pair 0 prefix)
    list(GET pair 1 module)
    pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
    if(NOT ${prefix}_FOUND)
      list(APPEND missing "${module} in ${SALON_ANDROID_PREFIX}/lib/pkgconfig")
    endif()
  endforeach()
endif()
if(missing)
  list(JOIN missing "\n  " lines)
  message(FATAL_ERROR "An Android build of libsalon.so needs (docs/android.md):\n  ${lines}")
endif()

# SDL's own Android glue provides the window; the libraries go into the
# APK beside libsalon.so.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
add_subdirectory("${SALON_ANDROID_SDL2_SOURCE}" "${CMAKE_BINARY_DIR}/third_party/SDL2")
foreach(lib IMAGE TTF MIXER)
  string(TOLOWER ${lib} name)
  add_subdirectory("${SALON_ANDROID_SDL2_${lib}_SOURCE}" "${CMAKE_BINARY_DIR}/third_party/SDL2_${name}")
endforeach()
add_library(salon_android_sdl INTERFACE)
target_link_libraries(salon_android_sdl INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
                                                  SDL2_mixer::SDL2_mixer)
add_library(PkgConfig::SDL ALIAS salon_android_sdl)
# jni.h is in the NDK's system headers.
set(SALON_JNI_INCLUDE_DIRS "")

# Native code on a phone sees no certificate store it can read (the
# platform's network security settings reach only Java), so the build packs
# the build machine's current CA bundle among the assets as "cacert.pem";
# the HTTP client trusts it for every https request, with verification on.
# A Debian build machine keeps it current through ca-certificates.
set(SALON_ANDROID_CA_BUNDLE "/etc/ssl/certs/ca-certificates.crt" CACHE FILEPATH
    "PEM bundle of certificate authorities packed into the APK's assets as cacert.pem")
if(NOT EXISTS "${SALON_ANDROID_CA_BUNDLE}")
  message(FATAL_ERROR "An Android build of libsalon.so needs a CA bundle (SALON_ANDROID_CA_BUNDLE, "
                      "\"${SALON_ANDROID_CA_BUNDLE}\" not found; Debian: apt-get install ca-certificates)")
endif()
set(SALON_ANDROID_ASSET_OUT "${CMAKE_BINARY_DIR}/android-assets" CACHE PATH
    "Folder Gradle adds to the APK's assets (generated files only)")
configure_file("${SALON_ANDROID_CA_BUNDLE}" "${SALON_ANDROID_ASSET_OUT}/cacert.pem" COPYONLY)
