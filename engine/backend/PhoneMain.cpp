// The phone's entry. SDL's Java activity loads the libraries and starts
// SDL_main on its own thread, which becomes the game's main thread; the
// window is the whole screen, the assets are read from the package and the
// writable folder is the app's internal storage. The function is built on
// every platform, so a desktop test runs it too.
#include <SDL.h>
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/PlatformMain.h"

namespace eng {

int phoneMain(int, char**) {
#ifdef __ANDROID__
    if (const char* dir = SDL_AndroidGetInternalStoragePath()) Files::instance()->setWritablePath(dir);
    else log("platform: no internal storage path (%s); using the default", SDL_GetError());
    Files::instance()->setPackedAssets(true);
#endif
    PlatformMainOptions o;
    o.platform.headless = false;
    o.platform.fullscreen = true;
    o.rendererInit = findRendererInitEntry();
    if (!o.rendererInit) log("platform: the game library has no renderer-initialisation entry");
    return runPlatformMain(o);
}

}  // namespace eng

#ifdef __ANDROID__
// SDL's Java side looks this up by name in the main library (ours).
extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
    return eng::phoneMain(argc, argv);
}
#endif
