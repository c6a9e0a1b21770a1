// The desktop host: starts the game as a phone would (library loaded by the
// Java part, then the renderer-initialisation entry, then the main loop), in
// a window or headless, optionally played by a script. See README.md.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>
#include "desktop/Launch.h"
#include "desktop/Launches.h"
#include "desktop/LayoutCheck.h"
#include "desktop/Options.h"
#include "desktop/SceneNames.h"
#include "desktop/Script.h"
#include "desktop/entries/Entries.h"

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

// One size of the layout check: a headless launch at that size with its own
// save folder, the check driving its frames.
int launchLayoutSize(desktop::Options o, const desktop::LayoutRun& run, desktop::LayoutSize size,
                     const std::string& save, std::chrono::steady_clock::time_point launched) {
    o.width = size.w;
    o.height = size.h;
    o.headless = true;
    o.writableDir = save;
    desktop::LayoutCheck check(run.dir, size.w, size.h, o.princess, run.rule);
    desktop::LaunchExtras extras;
    extras.layout = &check;
    return desktop::runLaunch(o, nullptr, launched, extras);
}

// Answers what needs no launch (--help, --list-scenes) and refuses what no
// launch could take; -1 when the host goes on.
int answerOrRefuse(const desktop::Options& o) {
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
        for (const desktop::SceneNames::Entry& e : desktop::SceneNames::all()) std::printf("%s\n", e.name);
        return 0;
    }
    if (!o.startScene.empty()) {
        std::string why = desktop::SceneNames::requestStart(o.startScene, o.princess, o.look);
        if (!why.empty()) {
            std::fprintf(stderr, "salon: --start-scene: %s\n", why.c_str());
            return 2;
        }
    }
    return -1;
}

// The monkey's script opens with how to replay it.
std::string replayHeader(const desktop::Options& o) {
    std::string replay = "salon --headless --size " + std::to_string(o.width) + "x" + std::to_string(o.height);
    if (o.noJvm) replay += " --no-jvm";
    if (o.seedFixed) replay += " --seed " + std::to_string(o.seed);
    if (!o.startScene.empty()) replay += " --start-scene " + o.startScene;
    if (o.princessGiven) replay += " --princess " + std::to_string(o.princess);
    if (!o.look.empty()) replay += " --look " + o.look;
    return "# The monkey's run: seed " + desktop::seedText(o.monkeySeed) + ", " + std::to_string(o.monkey) + " events" +
           (o.startScene.empty() ? "" : ", starting at " + o.startScene) +
           ". The number after each line is its event.\n# Replay it from the same save (a fresh "
           "--writable-dir for a fresh run):\n#   " +
           replay + " --restart-on-quit --writable-dir DIR --script " + o.monkeyScript + "\n";
}

// The monkey, or a script that restarts the game when it quits: launches
// under the supervisor, which restarts after a quit, a crash or a hang, and
// one summary line at the end.
int runSupervised(desktop::Options o, const std::vector<desktop::script::Command>* script,
                  std::chrono::steady_clock::time_point launched) {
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
        writeScript(replayHeader(o));
    }
    desktop::LaunchExtras extras;
    extras.recordEvents = writeScript;
    desktop::RunState& st = desktop::runState();
    desktop::RunTotals totals;
    int code = desktop::supervise(
        so, [&] { return desktop::runLaunch(o, script, launched, extras); }, totals);
    bool wrong = totals.crashes || totals.hangs || st.sanitizerReports || st.asserts;
    if (code == 0 && wrong) code = 1;
    long events = o.monkey >= 0 ? st.eventsMade : long(st.event);
    std::printf(
        "%s: %ld %s, %ld restarts, %ld crashes, %ld hangs, %d sanitizer reports, %d asserts, longest frame "
        "%.1f ms at %s %ld%s%s\n",
        so.what.c_str(), events, o.monkey >= 0 ? "events" : "commands", totals.restarts, totals.crashes, totals.hangs,
        int(st.sanitizerReports), int(st.asserts), st.longestFrameMs, o.monkey >= 0 ? "event" : "command",
        st.longestFrameEvent, o.monkey >= 0 ? ", seed " : "",
        o.monkey >= 0 ? desktop::seedText(o.monkeySeed).c_str() : "");
    if (g_monkeyScript >= 0) close(g_monkeyScript);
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
    if (int code = answerOrRefuse(o); code >= 0) return code;

    if (!o.layout.dir.empty())
        return desktop::runLayoutCheck(o.layout, [&](desktop::LayoutSize size, const std::string& save) {
            return launchLayoutSize(o, o.layout, size, save, launched);
        });

    // A bad script stops the host before anything starts.
    std::vector<desktop::script::Command> script;
    if (!o.script.empty()) {
        desktop::script::ParseResult r = desktop::script::parseFile(o.script);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return 2;
        }
        script = std::move(r.commands);
    }
    const std::vector<desktop::script::Command>* scriptPtr = o.script.empty() ? nullptr : &script;

    if (o.monkey >= 0 || o.restartOnQuit) return runSupervised(o, scriptPtr, launched);
    int code = desktop::runLaunch(o, scriptPtr, launched);
    return code == desktop::kLaunchGameQuit ? 0 : code;
}
