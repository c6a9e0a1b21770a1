// The desktop host: starts the game as a phone would (library loaded by the
// Java part, then the renderer-initialisation entry, then the main loop), in
// a window or headless, optionally played by a script. See README.md.
#include <csignal>
#include <jni.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include "Demo.h"
#include "desktop/AnswerLog.h"
#include "desktop/Launches.h"
#include "desktop/LayoutCheck.h"
#include "desktop/Monkey.h"
#include "desktop/Options.h"
#include "desktop/entries/Entries.h"
#include "desktop/SceneNames.h"
#include "core/SceneTable.h"
#include "GameConfig.h"
#include "desktop/JvmHost.h"
#include "desktop/Script.h"
#include "eng/Engine.h"
#include "eng/Platform.h"
#include "eng/PlatformMain.h"

namespace {

// The monkey's script file: every event is written as it is made, so that
// a crash leaves the events up to it on disk.
int g_monkeyScript = -1;

void writeScript(const std::string& text) {
    if (g_monkeyScript < 0) return;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(g_monkeyScript, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

// The layout check of this launch, when it is one.
std::unique_ptr<desktop::LayoutCheck> g_layout;

std::string seedText(uint64_t seed) { return std::to_string(static_cast<unsigned long long>(seed)); }

// One launch of the game, as a phone starts it, until the frames, the
// script or the monkey's events run out, or the game quits. Returns the
// host's exit code, or kLaunchGameQuit when the game ended itself.
int runLaunch(const desktop::Options& o, const std::vector<eng::script::Command>* script,
              std::chrono::steady_clock::time_point launched) {
    desktop::RunState& st = desktop::runState();
    // A launch after the first is timed from its own start.
    if (st.launchesBegun++ > 0) launched = std::chrono::steady_clock::now();
    const bool monkey = o.monkey >= 0;
    // Made before the platform starts so that expect-log sees every line.
    std::unique_ptr<eng::script::Runner> runner;
    if (script) runner = std::make_unique<eng::script::Runner>(*script, o.headless, st.commandsStarted);
    std::unique_ptr<desktop::Monkey> ape;
    bool monkeyDone = false;
    if (monkey) {
        runner = std::make_unique<eng::script::Runner>(std::vector<eng::script::Command>{}, o.headless);
        ape = std::make_unique<desktop::Monkey>(o.monkeySeed);
        if (st.rngSet) std::memcpy(ape->random().state, st.rng, sizeof st.rng);
        runner->setFeeder([&] {
            if (st.eventsMade >= o.monkey) {
                monkeyDone = true;
                return;
            }
            long event = ++st.eventsMade;
            st.event = event;
            std::vector<eng::script::Command> cmds =
                ape->nextEvent(desktop::findTargets(), eng::Director::instance()->getWinSize());
            std::memcpy(st.rng, ape->random().state, sizeof st.rng);
            st.rngSet = true;
            std::string lines;
            for (auto& c : cmds) {
                lines += desktop::formatCommand(c) + "  # " + std::to_string(event) + "\n";
                runner->append(c);
            }
            writeScript(lines);
            // Faults on purpose, for checking the reports: as if playing
            // this event had gone wrong.
            if (event == o.crashAt) raise(SIGSEGV);
            if (event == o.hangAt)
                for (;;) pause();
        });
        // The rest of the event a quit interrupted comes first.
        eng::script::ParseResult carried = eng::script::parse(st.carry);
        for (auto& c : carried.commands) runner->append(c);
        st.carry[0] = 0;
    }
    int boxes = eng::addMessageBoxObserver([&st, &o, monkey](const std::string& message, const std::string& title) {
        if (title != "Assert error") return;
        ++st.asserts;
        if (monkey)
            std::fprintf(stderr, "monkey: assert at event %ld of seed %s: %s\n", long(st.event),
                         seedText(o.monkeySeed).c_str(), message.c_str());
    });

    eng::Files* files = eng::Files::instance();
    if (!o.writableDir.empty()) files->setWritablePath(o.writableDir);
    if (o.clockOffset != 0) eng::Clock::setOffsetSeconds(o.clockOffset);
    if (o.seedFixed) eng::Random::fixSeed(o.seed);

    eng::PlatformMainOptions pm;
    pm.platform.width = o.width;
    pm.platform.height = o.height;
    pm.platform.headless = o.headless;
    pm.platform.title = config::GAME_TITLE;
    if (!o.demo) pm.rendererInit = eng::findRendererInitEntry();

    // What the phone does not have: the JVM standing in for the app's
    // process, the demo, the server options, --call, the frame bounds, the
    // script and the monkey, and the screenshot at the end.
    bool jvm = false;
    auto stopJvm = [&] {
        if (jvm) eng::desktop::stopJvm();
        jvm = false;
    };
    int code = 0;
    long maxFrames = o.frames;
    if (o.headless && o.seconds >= 0) {
        long f = std::lround(o.seconds * 60);
        maxFrames = maxFrames < 0 ? f : std::min(maxFrames, f);
    }
    double startTime = 0;
    eng::PlatformMainHooks hooks;
    hooks.started = [&] {
        // The Java part loads the game library (JNI_OnLoad runs) as on a phone.
        if (!o.noJvm) {
            eng::desktop::JvmOptions jo;
            jo.settingsFile = o.javaSettings;
            jo.recordFile = o.javaRecord;
            jo.openLinks = o.openLinks;
            jo.writableDir = eng::Files::instance()->getWritablePath();
            jo.extraOptions = o.jvmOptions;
            jvm = eng::desktop::startJvm(jo);
            if (!jvm) eng::log("host: no JVM, going on without the Java part");
        }
        if (pm.rendererInit && o.loadingScene) SceneTable::setStartWithLoadingScene(true, o.playGamePromo);
        return 0;
    };
    hooks.noEntry = [&] {
        if (!o.demo) eng::log("host: the game has no renderer entry; running the demo");
        eng::Director::instance()->runWithScene(demo::createScene());
    };
    hooks.launched = [&] {
        // The configuration server: where to ask, and the fetch the game's
        // own flow leaves to its loading scene.
        if (!o.serverBase.empty()) salon_server_use_base(o.serverBase.c_str());
        if (o.fetch) salon_server_fetch();
        if (!o.call.empty()) {
            desktop::Entry entry = desktop::findCallEntry(o.call.c_str());
            if (entry) entry();
        }
        startTime = eng::Platform::seconds();
        return 0;
    };
    // The main loop, bounded by --frames / --seconds, the script and the monkey.
    hooks.beforeFrame = [&](long n) {
        if (g_layout) return g_layout->beforeFrame();
        if (runner) {
            runner->beforeFrame();
            if (!ape) st.event = long(runner->started());
            if (monkeyDone) return false;
            if (runner->failed()) {
                std::fprintf(stderr, "%s\n", runner->error().c_str());
                code = 1;
                return false;
            }
            if (runner->quitRequested()) return false;
            // Headless, the end of the script is the end of the run.
            if (!ape && runner->done() && o.headless && maxFrames < 0) return false;
        } else if (o.headless && maxFrames < 0) {
            maxFrames = 1;  // nothing asked for: draw one frame
        }
        if (maxFrames >= 0 && n >= maxFrames) return false;
        if (!o.headless && o.seconds >= 0 && eng::Platform::seconds() - startTime >= o.seconds) return false;
        return true;
    };
    hooks.afterFrame = [&](long n, double frameMs) {
        ++st.frames;
        if (frameMs > st.longestFrameMs) {
            st.longestFrameMs = frameMs;
            st.longestFrameEvent = st.event;
        }
        desktop::answerLogFrame();
        if (n == 0) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
            eng::log("host: first frame after %.1f ms", ms);
        }
    };
    hooks.finished = [&](int) {
        // The game ended itself (not the script's quit, not a closed window).
        bool gameQuit = eng::Director::instance()->isEnded() && !(runner && runner->quitRequested()) && code == 0;
        if (gameQuit && (monkey || o.restartOnQuit)) {
            st.commandsStarted = runner ? runner->started() : 0;
            if (ape) {
                std::string rest;
                for (auto& c : runner->unstarted()) rest += desktop::formatCommand(c) + "\n";
                if (rest.size() < sizeof st.carry) std::memcpy(st.carry, rest.c_str(), rest.size() + 1);
            }
            code = desktop::kLaunchGameQuit;
        } else if (g_layout) {
            code = g_layout->failed() || g_layout->problems() > 0 ? 1 : 0;
        } else if (!o.screenshot.empty() && !eng::Platform::screenshot(o.screenshot)) {
            std::fprintf(stderr, "salon: cannot save the screenshot %s\n", o.screenshot.c_str());
            code = 1;
        }
        runner.reset();
        eng::removeMessageBoxObserver(boxes);
        stopJvm();
        return code;
    };
    bool platformUp = false;
    hooks.started = [&, startJava = hooks.started] {
        platformUp = true;
        return startJava();
    };
    if (!o.answerLog.empty() && st.launchesBegun <= 1 && !desktop::startAnswerLog(o.answerLog, launched)) return 1;
    int result = eng::runPlatformMain(pm, hooks);
    if (!platformUp) {
        std::fprintf(stderr, "salon: the platform did not start (see the log)\n");
        eng::removeMessageBoxObserver(boxes);
        return 1;
    }
    return result;
}

// One size of the layout check: a headless launch at that size with its own
// save folder, the check driving its frames.
int launchLayoutSize(desktop::Options o, const desktop::LayoutRun& run, desktop::LayoutSize size,
                     const std::string& save, std::chrono::steady_clock::time_point launched) {
    o.width = size.w;
    o.height = size.h;
    o.headless = true;
    o.writableDir = save;
    g_layout = std::make_unique<desktop::LayoutCheck>(run.dir, size.w, size.h, o.princess, run.rule);
    const int code = runLaunch(o, nullptr, launched);
    g_layout.reset();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    desktop::Options o;
    std::string err = desktop::parseOptions(argc, argv, o);
    if (!err.empty()) {
        std::fprintf(stderr, "salon: %s\n(salon --help lists the options)\n", err.c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(desktop::usage().c_str(), stdout);
        return 0;
    }
    // Checked before anything starts, like every other option.
    if (!o.call.empty() && !desktop::findCallEntry(o.call.c_str())) {
        std::fprintf(stderr, "salon: --call: %s is not a tester's entry (desktop/README.md lists them)\n",
                     o.call.c_str());
        return 2;
    }
    if (o.listScenes) {
        for (const SceneNames::Entry& e : SceneNames::all()) std::printf("%s\n", e.name);
        return 0;
    }
    if (!o.startScene.empty()) {
        std::string why = SceneNames::requestStart(o.startScene, o.princess, o.look);
        if (!why.empty()) {
            std::fprintf(stderr, "salon: --start-scene: %s\n", why.c_str());
            return 2;
        }
    }

    if (!o.layout.dir.empty())
        return desktop::runLayoutCheck(o.layout, [&](desktop::LayoutSize size, const std::string& save) {
            return launchLayoutSize(o, o.layout, size, save, launched);
        });

    // A bad script stops the host before anything starts.
    std::vector<eng::script::Command> script;
    if (!o.script.empty()) {
        eng::script::ParseResult r = eng::script::parseFile(o.script);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return 2;
        }
        script = std::move(r.commands);
    }
    const std::vector<eng::script::Command>* scriptPtr = o.script.empty() ? nullptr : &script;

    if (o.monkey < 0 && !o.restartOnQuit) {
        int code = runLaunch(o, scriptPtr, launched);
        return code == desktop::kLaunchGameQuit ? 0 : code;
    }

    if (o.monkey >= 0 && !o.monkeySeeded) {
        o.monkeySeed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007ull;
        o.monkeySeeded = true;
    }
    // Without a seed of its own the game takes one from the monkey's, so
    // that every run replays; the two generators stay apart.
    if (o.monkey >= 0 && !o.seedFixed) {
        o.seedFixed = true;
        o.seed = long(o.monkeySeed % 4294967296ull);
    }
    desktop::SuperviseOptions so;
    so.hangSeconds = o.hangSeconds;
    so.what = o.monkey >= 0 ? "monkey" : "script";
    so.seeded = o.monkey >= 0;
    so.seed = o.monkeySeed;
    if (!o.monkeyScript.empty()) {
        g_monkeyScript = open(o.monkeyScript.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (g_monkeyScript < 0) {
            std::fprintf(stderr, "salon: cannot write %s: %s\n", o.monkeyScript.c_str(), std::strerror(errno));
            return 1;
        }
        so.scriptFile = o.monkeyScript;
        std::string replay = "salon --headless --size " + std::to_string(o.width) + "x" + std::to_string(o.height);
        if (o.noJvm) replay += " --no-jvm";
        if (o.seedFixed) replay += " --seed " + std::to_string(o.seed);
        if (!o.startScene.empty()) replay += " --start-scene " + o.startScene;
        if (o.princessGiven) replay += " --princess " + std::to_string(o.princess);
        if (!o.look.empty()) replay += " --look " + o.look;
        writeScript("# The monkey's run: seed " + seedText(o.monkeySeed) + ", " + std::to_string(o.monkey) + " events" +
                    (o.startScene.empty() ? "" : ", starting at " + o.startScene) +
                    ". The number after each line is its event.\n# Replay it from the same save (a fresh "
                    "--writable-dir for a fresh run):\n#   " +
                    replay + " --restart-on-quit --writable-dir DIR --script " + o.monkeyScript + "\n");
    }
    desktop::RunState& st = desktop::runState();
    desktop::RunTotals totals;
    int code = desktop::supervise(
        so, [&] { return runLaunch(o, scriptPtr, launched); }, totals);
    bool wrong = totals.crashes || totals.hangs || st.sanitizerReports || st.asserts;
    if (code == 0 && wrong) code = 1;
    long events = o.monkey >= 0 ? st.eventsMade : long(st.event);
    std::printf(
        "%s: %ld %s, %ld restarts, %ld crashes, %ld hangs, %d sanitizer reports, %d asserts, longest frame "
        "%.1f ms at %s %ld%s%s\n",
        so.what.c_str(), events, o.monkey >= 0 ? "events" : "commands", totals.restarts, totals.crashes, totals.hangs,
        int(st.sanitizerReports), int(st.asserts), st.longestFrameMs, o.monkey >= 0 ? "event" : "command",
        st.longestFrameEvent, o.monkey >= 0 ? ", seed " : "", o.monkey >= 0 ? seedText(o.monkeySeed).c_str() : "");
    if (g_monkeyScript >= 0) close(g_monkeyScript);
    return code;
}
