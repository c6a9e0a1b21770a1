// The host's options, declared once: the rule each value must meet and its
// help line stand together here, and --help is what CLI11 makes of them.
#include "desktop/Options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace desktop {

namespace {

// strtod stops at the first character it can't use, so the end must be the terminator: "12" passes
// and "12px" fails. An empty string would pass that test as 0, hence the check before it. isfinite
// refuses "inf", "nan" and overflow such as "1e999". `out` may be written even when the result is
// false.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Because the text is read as a double, "1e3" and "5.0" count as whole while "2.5" does not. The
// callers' limits go no higher than 1e12, where a double still holds every whole number exactly,
// so their casts to an integer lose nothing.
bool wholeNumber(const std::string& s, double lo, double hi, double& out) {
    return parseNumber(s, out) && out >= lo && out <= hi && out == std::floor(out);
}

// An option with a value, checked by `take` (which returns false when the
// value breaks the option's rule; `need` then says what it needs).
void valued(CLI::App& app, const std::string& name, const std::string& type, const std::string& help,
            const std::string& need, std::function<bool(const std::string&)> take) {
    // The callback runs during app.parse(), after this function has returned, so it owns copies of
    // the name, the need and the rule. Its exception ends up in parseOptions as text like "--size:
    // needs WxH...".
    app.add_option_function<std::string>(
           name,
           [name, need, take = std::move(take)](const std::string& v) {
               if (!take(v)) throw CLI::ValidationError(name, "needs " + need);
           },
           help)
        ->type_name(type);
}

// A text value that may not be empty.
void text(CLI::App& app, const std::string& name, const std::string& type, const std::string& help,
          const std::string& need, std::string& out) {
    // `out` is held by reference and written before the test, so it must outlive the parse, and a
    // refused value stays in it.
    valued(app, name, type, help, need, [&out](const std::string& v) {
        out = v;
        return !v.empty();
    });
}

// Binds every option to a field of `o` by reference, so `o` has to live as long as `app` is
// parsed. Defaults come from the Options initialisers; an option that is not given leaves its
// field alone.
void declare(CLI::App& app, Options& o) {
    app.set_help_flag("-h,--help", "this text");
    // Must come before the options, since each one copies these defaults when it is added. With
    // "--frames 10 --frames 20" the rule sees 20 only.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.get_formatter()->column_width(30);

    valued(app, "--size", "WxH", "frame size in pixels (default 576x768)",
           "WxH with each side from 16 to 8192 pixels, like 576x768", [&o](const std::string& v) {
               int w = 0, h = 0;
               char tail = 0;
               // Exactly 2 conversions means both numbers were read and nothing followed:
               // "576x768" gives 2, "576x768px" gives 3 because %c takes the "p", and "576" gives
               // 1.
               if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return false;
               if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
               o.width = w;
               o.height = h;
               return true;
           });
    app.add_flag("--headless", o.headless, "no window, no audio; every frame is exactly 1/60 s");
    // 0 is a valid count and differs from the default -1, which stands for not given.
    valued(app, "--frames", "N", "stop after N frames", "a whole number", [&o](const std::string& v) {
        double n = 0;
        if (!wholeNumber(v, 0, 1e12, n)) return false;
        o.frames = long(n);
        return true;
    });
    valued(app, "--seconds", "S", "stop after S seconds (headless: round(S*60) frames)",
           "a number of seconds (up to 1e7)",
           [&o](const std::string& v) { return parseNumber(v, o.seconds) && o.seconds >= 0 && o.seconds <= 1e7; });
    text(app, "--screenshot", "FILE", "save the last frame as PNG at the end", "a file", o.screenshot);
    text(app, "--writable-dir", "DIR", "the game's writable folder (saves, settings)", "a folder", o.writableDir);
    text(app, "--script", "FILE", "play a script (see desktop/README.md)", "a file", o.script);
    app.add_flag("--no-jvm", o.noJvm, "do not start the Java part");
    // TakeAll overrides the TakeLast default, so each repetition is kept. Without extra arguments
    // an occurrence takes one value and leaves the following word to the parser. The check returns
    // an empty string for a good value, as CLI11 expects.
    app.add_option("--jvm-option", o.jvmOptions, "pass OPT to the JVM as is (repeatable), like -Xcheck:jni")
        ->type_name("OPT")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check([](const std::string& v) { return v.empty() ? std::string("needs an option for the JVM") : ""; });
    text(app, "--java-settings", "FILE", "desktop settings for the Java part", "a file", o.javaSettings);
    text(app, "--java-record", "FILE", "record every call into the Java part, one line each", "a file", o.javaRecord);
    text(app, "--answer-log", "FILE",
         "write the times of touches, effects, frames, the hand and the sound device's opening", "a file", o.answerLog);
    app.add_flag("--open-links", o.openLinks, "let the Java part open links in the browser");
    text(app, "--call", "NAME", "after launch, call the tester's entry NAME (a salon_... function)", "a function name",
         o.call);
    valued(app, "--clock-offset", "SECS", "move the game's clock", "seconds (at most 1e10 either way)",
           [&o](const std::string& v) { return parseNumber(v, o.clockOffset) && std::fabs(o.clockOffset) <= 1e10; });
    valued(app, "--seed", "N", "fix the random seed (the same drops, bubbles, particles)",
           "a whole number from 0 to 4294967295", [&o](const std::string& v) {
               double n = 0;
               if (!wholeNumber(v, 0, 4294967295.0, n)) return false;
               // Tells "--seed 0" from no seed at all; without it a monkey run takes the game's
               // seed from its own.
               o.seedFixed = true;
               o.seed = long(n);
               return true;
           });
    valued(app, "--server-base", "URL", "the configuration server to ask (http or https)",
           "an http:// or https:// address", [&o](const std::string& v) {
               o.serverBase = v;
               // rfind from position 0 can only match at the start, so this is a case-sensitive
               // prefix test.
               return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
           });
    app.add_flag("--fetch", o.fetch, "start the configuration-server fetch after launch");
    app.add_flag("--loading-scene", o.loadingScene, "start through the loading scene (the server fetch)");
    // Sets both fields, so this option alone also brings in the loading scene.
    app.add_flag_callback(
        "--play-game-promo", [&o] { o.loadingScene = o.playGamePromo = true; },
        "the same, with the promoted-games scene after it");
    app.add_flag("--demo", o.demo, "run the engine demo instead of the game");
    valued(app, "--start-scene", "NAME", "start the game at this scene (--list-scenes names them)",
           "a scene name (--list-scenes names them)", [&o](const std::string& v) {
               // The name is only checked for being non-empty here; answerOrRefuse later passes it
               // to SceneNames::requestStart, which can refuse it.
               o.startScene = v;
               o.startSceneGiven = true;
               return !v.empty();
           });
    valued(app, "--princess", "N", "with --start-scene or --layout-check: the princess, 1 to 3", "1, 2 or 3",
           [&o](const std::string& v) {
               double n = 0;
               if (!wholeNumber(v, 1, 3, n)) return false;
               o.princess = int(n);
               // The default princess is 1, so the value alone can't show that the option was
               // used; parseOptions and the replay header need to know.
               o.princessGiven = true;
               return true;
           });
    text(app, "--look", "LOOK", "with --start-scene: style=N,colour=N,crown=N,necklace=N",
         "style=N,colour=N,crown=N,necklace=N", o.look);
    app.add_flag("--list-scenes", o.listScenes, "the scenes --start-scene knows, one a line");
    valued(app, "--monkey", "N", "play N seeded random events; a quit starts the game again",
           "a whole number of events", [&o](const std::string& v) {
               double n = 0;
               if (!wholeNumber(v, 0, 1e12, n)) return false;
               // 0 still means a monkey run, with no events; only the negative default means no
               // monkey.
               o.monkey = long(n);
               return true;
           });
    valued(app, "--monkey-seed", "S", "the monkey's seed (default: from the clock, reported)", "a whole number",
           [&o](const std::string& v) {
               // strtoull would skip blanks and turn "-1" into 18446744073709551615, so the first
               // character must be a digit. wholeNumber is not used because a double can't hold
               // every 64-bit seed exactly.
               if (v.empty() || v[0] < '0' || v[0] > '9') return false;
               char* end = nullptr;
               // strtoull sets errno on overflow but never clears it, so an older error would
               // otherwise refuse a good seed.
               errno = 0;
               o.monkeySeed = std::strtoull(v.c_str(), &end, 10);
               o.monkeySeeded = true;
               return *end == '\0' && errno == 0;
           });
    text(app, "--monkey-script", "FILE", "write the events played as a script that replays the run", "a file",
         o.monkeyScript);
    app.add_flag("--restart-on-quit", o.restartOnQuit, "start the game again whenever it quits itself");
    valued(app, "--hang-seconds", "S", "a launch that draws no frame for S seconds hangs (default 20)",
           "a number of seconds", [&o](const std::string& v) {
               return parseNumber(v, o.hangSeconds) && o.hangSeconds > 0 && o.hangSeconds <= 86400;
           });
    // The two faults share one rule and differ only in the member pointer that says which field to
    // fill. The pointer is captured by value because the loop variable is gone when the callback
    // runs.
    for (auto [name, field] :
         {std::pair{"--monkey-crash-at", &Options::crashAt}, {"--monkey-hang-at", &Options::hangAt}})
        valued(app, name, "N",
               std::string("make the host ") + (field == &Options::crashAt ? "crash" : "hang") +
                   " while event N plays (checks the reports)",
               "a whole number of events", [&o, field = field](const std::string& v) {
                   double n = 0;
                   if (!wholeNumber(v, 0, 1e12, n)) return false;
                   // 0 equals the default, so parseOptions treats it as no fault asked for.
                   o.*field = long(n);
                   return true;
               });
    // The layout check's own options: their rules are the check's.
    const struct {
        const char *name, *type, *help;
    } layout[] = {
        {"--layout-check", "DIR",
         "build every scene and overlay at each size, report what leaves the window or the margins, write a contact "
         "sheet per size into DIR"},
        {"--layout-sizes", "LIST", "the sizes for --layout-check: WxH,WxH,... or all (the default)"},
        {"--layout-jobs", "N", "sizes checked at once (default 4)"},
        {"--layout-rule", "R",
         "fit (the game's) or height (the scale from the height alone, as the game once had it, to see what the "
         "check finds on it)"},
    };
    for (const auto& l : layout)
        app.add_option_function<std::string>(
               l.name,
               [&o, name = std::string(l.name)](const std::string& v) {
                   // parseLayoutOption fills o.layout itself and returns the reason for a refusal.
                   // That text is thrown as it stands, without the option name that `valued` puts
                   // in front.
                   const std::string why = parseLayoutOption(name, v, o.layout);
                   if (!why.empty()) throw CLI::ValidationError(why);
               },
               l.help)
            ->type_name(l.type);
}

}  // namespace

std::string usage() {
    // Nothing is parsed here; this object only gives the declarations fields to bind to.
    Options o;
    CLI::App app("The game on a desktop, in a window or headless (desktop/README.md).", "salon");
    declare(app, o);
    return app.help();
}

// CLI11 checks each value first, then the rules between options are tested here. On a non-empty
// result `o` may be partly filled.
std::string parseOptions(int argc, const char* const* argv, Options& o) {
    // A JVM option starts with a dash: "--jvm-option -Xcheck:jni" is taken
    // as "--jvm-option=-Xcheck:jni", so it is not read as an option of ours.
    std::vector<std::string> args;
    // CLI11 takes a vector of arguments in reverse order, so the loop runs backwards and leaves
    // out the program name. When it reaches "--jvm-option", args.back() is the word that followed
    // it: for "--jvm-option -Xcheck:jni --demo" the vector becomes "--demo",
    // "--jvm-option=-Xcheck:jni". As the last word it has nothing to join and goes in unchanged,
    // for CLI11 to report the absent value.
    for (int i = argc - 1; i >= 1; --i) {
        if (std::string(argv[i]) == "--jvm-option" && !args.empty() && i + 1 < argc) {
            args.back() = "--jvm-option=" + args.back();
        } else {
            args.emplace_back(argv[i]);
        }
    }
    CLI::App app("", "salon");
    declare(app, o);
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to stand first. Returning here
        // also skips the rules below, and the caller prints usage() on seeing the flag.
        o.help = true;
        return "";
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    if (o.princessGiven && !o.startSceneGiven && o.layout.dir.empty())
        return "--princess needs --start-scene or --layout-check";
    if (!o.look.empty() && !o.startSceneGiven) return "--look needs --start-scene";
    if (o.monkey >= 0 && !o.script.empty()) return "--monkey and --script do not go together";
    // monkeySeeded is tested rather than the seed, so "--monkey-seed 0" is caught too.
    // --restart-on-quit is not in the list because it also works with a script.
    if ((!o.monkeyScript.empty() || o.monkeySeeded || o.crashAt || o.hangAt) && o.monkey < 0)
        return "--monkey-seed, --monkey-script and the faults need --monkey N";
    return "";
}

}  // namespace desktop
