/*
 * Brings up one headless engine per process for the fuzz harnesses and gives them a private
 * temporary directory to write in. The path lives in g_dir, which startEngine() fills and hands to
 * the engine as its writable path. writableDir() starts the engine itself, and freshScratch() goes
 * through writableDir(), so a harness may call any of them first.
 */
#include "FuzzSupport.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>
#include "eng/Engine.h"
#include "eng/Platform.h"

namespace salon_fuzz {

namespace {
std::string g_dir;

std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "salon-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a mutable, NUL-terminated
    // copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* d = mkdtemp(buf.data());
    if (!d) {
        perror("mkdtemp");
        std::abort();
    }
    return std::string(d) + "/";
}

void removeDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing filesystem errors, as an exception
    // leaving an exit handler would end in std::terminate.
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ec);
}
}  // namespace

void startEngine() {
    // The initialiser of a local static runs once, even when several threads arrive together;
    // later calls skip it.
    static bool started = [] {
        if (!std::getenv("FUZZ_VERBOSE")) eng::setLogToStderr(false);
        // The final 0 keeps a driver that the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        g_dir = makeTempDir();
        std::atexit(removeDir);
        const char* assets = std::getenv("GAME_ASSET_ROOT");
        // An unset and an empty GAME_ASSET_ROOT both fall back to the compiled-in root.
        eng::Files::instance()->setAssetRoot(assets && *assets ? assets : SALON_ASSET_ROOT);
        eng::Files::instance()->setResourceDirectory("Images");
        eng::Files::instance()->setWritablePath(g_dir);
        eng::PlatformOptions o;
        o.width = 768;
        o.height = 1024;
        o.headless = true;
        if (!eng::Platform::start(o)) {
            std::fprintf(stderr, "fuzz: the headless platform did not start\n");
            std::abort();
        }
        return true;
    }();
    (void)started;
}

const std::string& writableDir() {
    startEngine();
    return g_dir;
}

std::string freshScratch() {
    std::string d = writableDir() + "scratch/";
    std::error_code ec;
    std::filesystem::remove_all(d, ec);
    std::filesystem::create_directories(d, ec);
    return d;
}

bool writeBytes(const std::string& path, const uint8_t* data, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = n == 0 || std::fwrite(data, 1, n, f) == n;
    // Closes the file even after a short write, and counts a failed close as failure, since
    // buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace salon_fuzz
