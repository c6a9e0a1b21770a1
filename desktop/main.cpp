// The desktop host: starts the game as a phone would (library loaded by the
// Java part, then the renderer-initialisation entry, then the main loop), in
// a window or headless, optionally played by a script. See README.md.
#include <dlfcn.h>
#include <jni.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include "Demo.h"
#include "GameConfig.h"
#include "desktop/JvmHost.h"
#include "desktop/Script.h"
#include "eng/Engine.h"
#include "eng/Platform.h"

namespace {

const char* kUsage =
    "usage: salon [options]\n"
    "  --size WxH            frame size in pixels (default 576x768)\n"
    "  --headless            no window, no audio; every frame is exactly 1/60 s\n"
    "  --frames N            stop after N frames\n"
    "  --seconds S           stop after S seconds (headless: round(S*60) frames)\n"
    "  --screenshot FILE     save the last frame as PNG at the end\n"
    "  --writable-dir DIR    the game's writable folder (saves, settings)\n"
    "  --script FILE         play a script (see desktop/README.md)\n"
    "  --no-jvm              do not start the Java part\n"
    "  --java-settings FILE  desktop settings for the Java part\n"
    "  --java-record FILE    record every call into the Java part, one line each\n"
    "  --open-links          let the Java part open links in the browser\n"
    "  --call NAME           call the game's extern \"C\" void NAME() after launch\n"
    "  --clock-offset SECS   move the game's clock\n"
    "  --seed N              fix the random seed (the same drops, bubbles, particles)\n"
    "  --server-base URL     the configuration server to ask (http or https)\n"
    "  --fetch               start the configuration-server fetch after launch\n"
    "  --demo                run the engine demo instead of the game\n"
    "  --help                this text\n";

struct Options {
    int width = 576, height = 768;
    bool headless = false;
    long frames = -1;
    double seconds = -1;
    std::string screenshot, writableDir, script, javaSettings, javaRecord, call, serverBase;
    bool noJvm = false, openLinks = false, demo = false, help = false, fetch = false;
    double clockOffset = 0;
    bool seedFixed = false;
    long seed = 0;
};

bool parseNumber(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end != s && *end == '\0' && std::isfinite(out);
}

// Returns an error text, or "" when the options are fine.
std::string parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        double num = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-jvm") {
            o.noJvm = true;
        } else if (a == "--open-links") {
            o.openLinks = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--fetch") {
            o.fetch = true;
        } else if (a == "--server-base") {
            if (!value(o.serverBase) ||
                (o.serverBase.rfind("http://", 0) != 0 && o.serverBase.rfind("https://", 0) != 0))
                return "--server-base needs an http:// or https:// address";
        } else if (a == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192)
                return "--size needs WxH, like 576x768";
            o.width = w;
            o.height = h;
        } else if (a == "--frames") {
            if (!value(v) || !parseNumber(v.c_str(), num) || num < 0 || num != std::floor(num) || num > 1e12)
                return "--frames needs a whole number";
            o.frames = long(num);
        } else if (a == "--seconds") {
            if (!value(v) || !parseNumber(v.c_str(), num) || num < 0 || num > 1e7)
                return "--seconds needs a number of seconds (up to 1e7)";
            o.seconds = num;
        } else if (a == "--clock-offset") {
            if (!value(v) || !parseNumber(v.c_str(), num) || std::fabs(num) > 1e10)
                return "--clock-offset needs seconds (at most 1e10 either way)";
            o.clockOffset = num;
        } else if (a == "--seed") {
            if (!value(v) || !parseNumber(v.c_str(), num) || num < 0 || num != std::floor(num) || num > 4294967295.0)
                return "--seed needs a whole number from 0 to 4294967295";
            o.seedFixed = true;
            o.seed = long(num);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return "--screenshot needs a file";
        } else if (a == "--writable-dir") {
            if (!value(o.writableDir)) return "--writable-dir needs a folder";
        } else if (a == "--script") {
            if (!value(o.script)) return "--script needs a file";
        } else if (a == "--java-settings") {
            if (!value(o.javaSettings)) return "--java-settings needs a file";
        } else if (a == "--java-record") {
            if (!value(o.javaRecord)) return "--java-record needs a file";
        } else if (a == "--call") {
            if (!value(o.call)) return "--call needs a function name";
        } else {
            return "unknown option " + a;
        }
    }
    return "";
}

using RendererInit = void (*)(JNIEnv*, jclass, jint, jint);

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    Options o;
    std::string err = parseOptions(argc, argv, o);
    if (!err.empty()) {
        std::fprintf(stderr, "salon: %s\n%s", err.c_str(), kUsage);
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // A bad script stops the host before anything starts.
    std::unique_ptr<eng::script::Runner> runner;
    if (!o.script.empty()) {
        eng::script::ParseResult r = eng::script::parseFile(o.script);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return 2;
        }
        // Made now so that expect-log sees every line from the start.
        runner = std::make_unique<eng::script::Runner>(std::move(r.commands), o.headless);
    }

    eng::Files* files = eng::Files::instance();
    if (!o.writableDir.empty()) files->setWritablePath(o.writableDir);
    if (o.clockOffset != 0) eng::Clock::setOffsetSeconds(o.clockOffset);
    if (o.seedFixed) eng::Random::fixSeed(o.seed);

    eng::PlatformOptions po;
    po.width = o.width;
    po.height = o.height;
    po.headless = o.headless;
    po.title = config::GAME_TITLE;
    if (!eng::Platform::start(po)) {
        std::fprintf(stderr, "salon: the platform did not start (see the log)\n");
        return 1;
    }

    // The Java part loads the game library (JNI_OnLoad runs) as on a phone.
    bool jvm = false;
    if (!o.noJvm) {
        eng::desktop::JvmOptions jo;
        jo.settingsFile = o.javaSettings;
        jo.recordFile = o.javaRecord;
        jo.openLinks = o.openLinks;
        jvm = eng::desktop::startJvm(jo);
        if (!jvm) eng::log("host: no JVM, going on without the Java part");
    }

    // Then the renderer-initialisation entry, as the engine's Java glue does.
    auto init = reinterpret_cast<RendererInit>(dlsym(RTLD_DEFAULT, "Java_org_salonengine_EngineRenderer_nativeInit"));
    if (init && !o.demo) {
        init(jvm ? eng::Java::getEnv() : nullptr, nullptr, o.width, o.height);
    } else {
        if (!o.demo) eng::log("host: the game has no renderer entry; running the demo");
        eng::Director::instance()->runWithScene(demo::createScene());
    }

    // The configuration server: where to ask, and the fetch the game's own
    // flow leaves to its loading scene.
    if (!o.serverBase.empty() || o.fetch) {
        auto useBase = reinterpret_cast<void (*)(const char*)>(dlsym(RTLD_DEFAULT, "salon_server_use_base"));
        auto fetch = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "salon_server_fetch"));
        if (!useBase || !fetch) {
            std::fprintf(stderr, "salon: the game library has no configuration-server client\n");
            if (jvm) eng::desktop::stopJvm();
            eng::Platform::shutdown();
            return 1;
        }
        if (!o.serverBase.empty()) useBase(o.serverBase.c_str());
        if (o.fetch) fetch();
    }

    if (!o.call.empty()) {
        auto fn = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, o.call.c_str()));
        if (!fn) {
            std::fprintf(stderr, "salon: no function %s in the game library\n", o.call.c_str());
            if (jvm) eng::desktop::stopJvm();
            eng::Platform::shutdown();
            return 1;
        }
        fn();
    }

    // The main loop, bounded by --frames / --seconds and the script.
    int code = 0;
    long maxFrames = o.frames;
    if (o.headless && o.seconds >= 0) {
        long f = std::lround(o.seconds * 60);
        maxFrames = maxFrames < 0 ? f : std::min(maxFrames, f);
    }
    double startTime = eng::Platform::seconds();
    for (long n = 0;; ++n) {
        if (runner) {
            runner->beforeFrame();
            if (runner->failed()) {
                std::fprintf(stderr, "%s\n", runner->error().c_str());
                code = 1;
                break;
            }
            if (runner->quitRequested()) break;
            // Headless, the end of the script is the end of the run.
            if (runner->done() && o.headless && maxFrames < 0) break;
        } else if (o.headless && maxFrames < 0) {
            maxFrames = 1;  // nothing asked for: draw one frame
        }
        if (maxFrames >= 0 && n >= maxFrames) break;
        if (!o.headless && o.seconds >= 0 && eng::Platform::seconds() - startTime >= o.seconds) break;
        bool more = eng::Platform::frame();
        if (n == 0) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
            eng::log("host: first frame after %.1f ms", ms);
        }
        if (!more) break;
    }

    if (!o.screenshot.empty() && !eng::Platform::screenshot(o.screenshot)) {
        std::fprintf(stderr, "salon: cannot save the screenshot %s\n", o.screenshot.c_str());
        code = 1;
    }
    runner.reset();
    if (jvm) eng::desktop::stopJvm();
    eng::Director::instance()->reset();
    eng::Platform::shutdown();
    return code;
}
