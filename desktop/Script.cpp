// Parsing and playing the host's play scripts.
#include "desktop/Script.h"
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Platform.h"

using namespace eng;

namespace desktop::script {

namespace {

// Design size used by toWindow() when the director reports a design width that is not above zero.
constexpr float kDesignWidth = 768, kDesignHeight = 1024;

std::string trim(const std::string& s) {
    // Stripping '\r' lets scripts with Windows line ends parse, since getline removes only the
    // '\n'.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Accepts a token only if strtod consumes all of it and the result is finite, so "12x", "nan" and
// "inf" are refused. `out` may be changed even when the result is false.
bool toNumber(const std::string& t, double& out) {
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

bool toCoord(const std::string& t, Coord& c) {
    std::string s = t;
    // "50%" becomes value 50 with percent set. A lone "%" leaves an empty string, which toNumber()
    // refuses.
    c.percent = !s.empty() && s.back() == '%';
    if (c.percent) s.pop_back();
    double v = 0;
    // Far beyond any screen, and a float could not hold it.
    if (!toNumber(s, v) || std::fabs(v) > 1e6) return false;
    c.value = float(v);
    return true;
}

}  // namespace

// Reads one command per line and stops at the first bad one. The result holds either the whole
// script or an error with no commands, so a caller can't play half a script by mistake.
ParseResult parse(const std::string& text) {
    ParseResult r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Reads lineNo by reference, so the error names the line being parsed at the time of the call.
    auto fail = [&](const std::string& why) {
        r.ok = false;
        r.commands.clear();
        r.errorLine = lineNo;
        r.error = "script:" + std::to_string(lineNo) + ": " + why;
        return r;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t sp = line.find_first_of(" \t");
        std::string word = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp));
        Command c;
        c.line = lineNo;
        // Commands that take free text keep '#' as part of it.
        if (word == "screenshot" || word == "expect-log" || word == "expect-no-log") {
            if (rest.empty()) return fail(word + " needs " + (word == "screenshot" ? "a file name" : "a text"));
            c.op = word == "screenshot" ? Op::Screenshot : word == "expect-log" ? Op::ExpectLog : Op::ExpectNoLog;
            c.text = rest;
            r.commands.push_back(c);
            continue;
        }
        // For the remaining commands '#' starts a comment even after arguments: "wait 30f #
        // settle" leaves the single argument "30f".
        size_t hash = rest.find('#');
        if (hash != std::string::npos) rest = trim(rest.substr(0, hash));
        std::vector<std::string> args;
        std::istringstream as(rest);
        for (std::string a; as >> a;) args.push_back(a);

        // Reads exactly n X Y pairs. Here "" means failure and "ok" success, the reverse of an
        // error string, so callers test for empty().
        auto points = [&](size_t n, std::vector<ScriptPoint>& out) -> std::string {
            if (args.size() != n * 2) return "";
            for (size_t i = 0; i < args.size(); i += 2) {
                ScriptPoint p;
                if (!toCoord(args[i], p.x) || !toCoord(args[i + 1], p.y)) return "";
                out.push_back(p);
            }
            return "ok";
        };
        if (word == "wait") {
            c.op = Op::Wait;
            if (args.size() != 1) return fail("wait needs one duration, like 1.5s or 30f");
            std::string d = args[0];
            char unit = d.empty() ? 0 : d.back();
            double v = 0;
            if ((unit != 's' && unit != 'f') || !toNumber(d.substr(0, d.size() - 1), v))
                return fail("bad duration \"" + d + "\" (use 1.5s or 30f)");
            if (v < 0) return fail("negative duration \"" + d + "\"");
            // Filling in frames, and not seconds, is what marks a frame wait: expand() looks for
            // frames >= 0, and the default is -1. The upper limit keeps the conversion to int in
            // range.
            if (unit == 'f') {
                if (v != std::floor(v)) return fail("frames must be a whole number: \"" + d + "\"");
                if (v > 1e8) return fail("duration too long: \"" + d + "\"");
                c.frames = int(v);
            } else {
                // A headless run turns seconds into frames at 60 a second. At this limit that
                // makes 60,000,000, which still fits an int.
                if (v > 1e6) return fail("duration too long: \"" + d + "\"");
                c.seconds = v;
            }
        } else if (word == "tap" || word == "press" || word == "move" || word == "release") {
            c.op = word == "tap" ? Op::Tap : word == "press" ? Op::Press : word == "move" ? Op::Move : Op::Release;
            if (points(1, c.points).empty()) return fail(word + " needs X Y (points or percentages)");
        } else if (word == "drag") {
            c.op = Op::Drag;
            // Optional tail: over N frames
            if (args.size() >= 3 && args[args.size() - 3] == "over") {
                if (args.back() != "frames") return fail("drag ... over N frames: expected \"frames\"");
                double n = 0;
                // In "drag 10 20 30 40 over 5 frames" the tail is the last three of seven
                // arguments. N is 5, and cutting the tail off leaves the four coordinates for the
                // point check below.
                if (!toNumber(args[args.size() - 2], n) || n < 1 || n != std::floor(n) || n > 1e6)
                    return fail("drag over N frames: N must be a whole number of at least 1");
                c.frames = int(n);
                args.resize(args.size() - 3);
            }
            if (args.size() < 4 || args.size() % 2 != 0) return fail("drag needs at least two points: X1 Y1 X2 Y2");
            if (points(args.size() / 2, c.points).empty()) return fail("drag: bad coordinate");
        } else if (word == "clock") {
            c.op = Op::Clock;
            double v = 0;
            if (args.size() != 1 || !toNumber(args[0], v)) return fail("clock needs seconds, like +86400");
            if (std::fabs(v) > 1e10) return fail("clock offset too large: \"" + args[0] + "\"");
            c.seconds = v;
        } else if (word == "back" || word == "menu" || word == "background" || word == "foreground" || word == "quit") {
            c.op = word == "back"         ? Op::Back
                   : word == "menu"       ? Op::Menu
                   : word == "background" ? Op::Background
                   : word == "foreground" ? Op::Foreground
                                          : Op::Quit;
            if (!args.empty()) return fail(word + " takes no arguments");
        } else {
            return fail("unknown command \"" + word + "\"");
        }
        r.commands.push_back(c);
    }
    r.ok = true;
    return r;
}

ParseResult parseFile(const std::string& path) {
    // A script is the tester's file, not an asset: read it as given, but only
    // a regular file of a size a script can have (a device or a pipe would be
    // read for ever).
    ParseResult r;
    struct stat sb {};
    if (stat(path.c_str(), &sb) != 0) {
        r.error = "script:0: cannot read " + path + ": " + std::strerror(errno);
        return r;
    }
    // Tested before the file is opened, because opening a named pipe for reading can itself block
    // until something writes to it.
    if (!S_ISREG(sb.st_mode)) {
        r.error = "script:0: " + path + " is not a regular file";
        return r;
    }
    auto tooBig = [&] {
        r.error = "script:0: " + path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return r;
    };
    if (static_cast<unsigned long long>(sb.st_size) > kMaxScriptBytes) return tooBig();
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        r.error = "script:0: cannot read " + path;
        return r;
    }
    // Bounded even if the file grows after the check.
    std::string text(kMaxScriptBytes + 1, '\0');
    // The buffer is one byte larger than the limit, so a file of exactly the limit passes and a
    // longer one shows itself. A shorter file sets the stream's eof and fail flags, which is
    // normal here, so only bad() counts as an error.
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (f.bad()) {
        r.error = "script:0: cannot read " + path;
        return r;
    }
    // Cuts the buffer to what was read; otherwise the zero bytes that fill the rest would reach
    // the parser as text.
    text.resize(static_cast<size_t>(f.gcount()));
    if (text.size() > kMaxScriptBytes) return tooBig();
    return parse(text);
}

// Design-screen points land where the game draws them: in the design box the
// game fitted into the window (the whole window when nothing was fitted).
// Percentages stay percentages of the window.
Vec2 toWindow(const ScriptPoint& p, Size w) {
    const Director* d = Director::instance();
    const Rect box = d->getDesignBox();
    const Size design = d->getDesignSize().width > 0 ? d->getDesignSize() : Size(kDesignWidth, kDesignHeight);
    // With a design width of 768 and a box starting at 100 and 384 wide, x = 384 lands at 100 +
    // 384 * 384 / 768 = 292. A percentage ignores the box: 25% of an 800-wide window is 200.
    auto conv = [](const Coord& c, float window, float origin, float boxLength, float design) {
        return c.percent ? c.value / 100.0f * window : origin + c.value * boxLength / design;
    };
    return {conv(p.x, w.width, box.origin.x, box.size.width, design.width),
            conv(p.y, w.height, box.origin.y, box.size.height, design.height)};
}

// commands_ is declared before next_, so it already holds the list when `first` is clamped to its
// size. The clamp keeps next_ a valid position for unstarted() even when `first` is past the end.
Runner::Runner(std::vector<Command> commands, bool headless, size_t first)
    : commands_(std::move(commands)),
      next_(std::min(first, commands_.size())),
      headless_(headless),
      logs_(std::make_shared<std::vector<std::string>>()) {
    // The sink holds its own share of the list and does not capture `this`. Only lines logged from
    // here on are collected, so the expect commands can't see earlier ones.
    auto logs = logs_;
    logSink_ = addLogSink([logs](const std::string& l) { logs->push_back(l); });
}

Runner::~Runner() { removeLogSink(logSink_); }

void Runner::append(Command c) { commands_.push_back(std::move(c)); }

// A command whose steps are still being played counts as started and is not in the result.
std::vector<Command> Runner::unstarted() const { return {commands_.begin() + long(next_), commands_.end()}; }

bool Runner::done() const { return failed() || quit_ || (next_ >= commands_.size() && steps_.empty()); }

// Turns one command into the small steps that runStep() plays. Points are converted here, as the
// command begins, so they follow the window size and design box of that moment and not those at
// parse time.
void Runner::expand(const Command& c) {
    Size win = Director::instance()->getFrameSize();
    auto step = [&](Kind k) {
        Step s;
        s.kind = k;
        s.line = c.line;
        return s;
    };
    auto at = [&](Kind k, Vec2 p) {
        Step s = step(k);
        s.point = p;
        steps_.push_back(s);
    };
    auto frames = [&](int n) {
        Step s = step(Kind::Frames);
        s.frames = n;
        steps_.push_back(s);
    };
    switch (c.op) {
    case Op::Wait:
        if (c.frames >= 0) {
            frames(c.frames);
        } else if (headless_) {
            // Headless waits are counted in frames at 60 a second, so they don't depend on how
            // fast frames really run: 1.5s becomes 90 frames.
            frames(int(std::lround(c.seconds * 60)));
        } else {
            Step s = step(Kind::Seconds);
            s.seconds = c.seconds;
            steps_.push_back(s);
        }
        break;
    case Op::Tap: {
        Vec2 p = toWindow(c.points[0], win);
        at(Kind::Down, p);
        // Lets one frame run with the touch held down. Without it the touch would go down and up
        // before the same frame.
        frames(1);
        at(Kind::Up, p);
        break;
    }
    case Op::Press: at(Kind::Down, toWindow(c.points[0], win)); break;
    case Op::Move: at(Kind::Move, toWindow(c.points[0], win)); break;
    case Op::Release: at(Kind::Up, toWindow(c.points[0], win)); break;
    case Op::Drag: {
        std::vector<Vec2> path;
        for (auto& p : c.points) path.push_back(toWindow(p, win));
        std::vector<Vec2> moves;
        if (c.frames < 0) {
            // Without "over N frames" each point after the first is one move, so a plain two-point
            // drag jumps to its end after one frame.
            moves.assign(path.begin() + 1, path.end());
        } else {
            // Even steps along the path's length, one per frame.
            std::vector<float> acc{0};
            // acc[i] is the path length up to point i. For window points (0,0), (30,0), (30,40) it
            // is {0, 30, 70}.
            for (size_t i = 1; i < path.size(); ++i) acc.push_back(acc.back() + path[i].distance(path[i - 1]));
            float total = acc.back();
            size_t seg = 1;
            for (int k = 1; k <= c.frames; ++k) {
                // Distance to be covered by frame k. On that path with 7 frames, k = 4 gives 40,
                // which falls in the second segment: t is (40 - 30) / 40 = 0.25 and the move goes
                // to (30,10).
                float d = total * float(k) / float(c.frames);
                while (seg + 1 < path.size() && acc[seg] < d) ++seg;
                float len = acc[seg] - acc[seg - 1];
                // A repeated point makes a segment of length zero; taking t as 1 avoids dividing
                // by it. The clamp that follows keeps rounding from placing a move outside its
                // segment.
                float t = len > 0 ? (d - acc[seg - 1]) / len : 1.0f;
                t = std::fmin(std::fmax(t, 0.0f), 1.0f);
                moves.push_back(path[seg - 1] + (path[seg] - path[seg - 1]) * t);
            }
            if (total == 0) moves.assign(size_t(c.frames), path.back());
        }
        at(Kind::Down, path.front());
        // The frame comes before the move, so the touch-down is held for a frame first. The last
        // move and the release then fall before the same frame, and N moves take N frames in all.
        for (Vec2 m : moves) {
            frames(1);
            at(Kind::Move, m);
        }
        at(Kind::Up, path.back());
        break;
    }
    case Op::Back: steps_.push_back(step(Kind::Back)); break;
    case Op::Menu: steps_.push_back(step(Kind::Menu)); break;
    case Op::Background: steps_.push_back(step(Kind::Background)); break;
    case Op::Foreground: steps_.push_back(step(Kind::Foreground)); break;
    case Op::Quit: steps_.push_back(step(Kind::Quit)); break;
    case Op::Screenshot:
    case Op::ExpectLog:
    case Op::ExpectNoLog: {
        Step s = step(c.op == Op::Screenshot  ? Kind::Screenshot
                      : c.op == Op::ExpectLog ? Kind::ExpectLog
                                              : Kind::ExpectNoLog);
        s.text = c.text;
        steps_.push_back(s);
        break;
    }
    case Op::Clock: {
        Step s = step(Kind::Clock);
        s.seconds = c.seconds;
        steps_.push_back(s);
        break;
    }
    }
}

// Returns true when the step is finished and false when it must be run again before the next
// frame. A failed check also returns true; it sets error_, and that stops the loop in
// beforeFrame().
bool Runner::runStep(Step& s) {
    switch (s.kind) {
    case Kind::Down: Platform::touchDown(s.point); break;
    case Kind::Move: Platform::touchMove(s.point); break;
    case Kind::Up: Platform::touchUp(s.point); break;
    case Kind::Frames:
        // A count of n holds the script back for n frames, and the step finishes on the call after
        // that. A count of 0 finishes at once, so "wait 0f" lets no frame pass.
        if (s.frames > 0) {
            --s.frames;
            return false;
        }
        break;
    case Kind::Seconds: {
        double now = Platform::seconds();
        // The deadline is fixed the first time the step runs. The flag keeps later frames from
        // pushing it further away.
        if (!s.started) {
            s.started = true;
            s.deadline = now + s.seconds;
        }
        if (now < s.deadline) return false;
        break;
    }
    case Kind::Back: Platform::backKey(); break;
    case Kind::Menu: Platform::menuKey(); break;
    case Kind::Background: Platform::enterBackground(); break;
    case Kind::Foreground: Platform::enterForeground(); break;
    case Kind::Clock: Clock::addOffsetSeconds(s.seconds); break;
    case Kind::Screenshot:
        if (!Platform::screenshot(s.text))
            error_ = "script:" + std::to_string(s.line) + ": cannot save the screenshot " + s.text;
        break;
    case Kind::ExpectLog: {
        bool found = false;
        // Searches everything logged since the runner was made, not just since the last command.
        // It doesn't wait for a line to appear, so a script must wait first if the text comes
        // later.
        for (auto& l : *logs_)
            if (l.find(s.text) != std::string::npos) found = true;
        if (!found) error_ = "script:" + std::to_string(s.line) + ": no log line contains \"" + s.text + "\"";
        break;
    }
    case Kind::ExpectNoLog:
        // Looks only at lines logged so far; a match that appears after this step goes unnoticed
        // by it.
        for (auto& l : *logs_)
            if (l.find(s.text) != std::string::npos) {
                error_ = "script:" + std::to_string(s.line) + ": a log line contains \"" + s.text + "\": " + l;
                break;
            }
        break;
    case Kind::Quit:
        quit_ = true;
        Director::instance()->end();
        break;
    }
    return true;
}

// Plays as many steps as it can before one frame. It returns when a step has to wait, when nothing
// is left, or when the script failed, quit or the game ended, so several commands can run before
// the same frame.
void Runner::beforeFrame() {
    while (!failed() && !quit_) {
        if (steps_.empty()) {
            // The size is tested again after the feeder because it may add nothing. Any append
            // happens before expand() takes its reference into commands_, which a growing vector
            // would invalidate.
            if (next_ >= commands_.size() && feeder_) feeder_();
            if (next_ >= commands_.size()) return;
            // next_ moves on before any step runs, so started() includes the command in play and a
            // follow-up launch doesn't repeat it.
            expand(commands_[next_++]);
            continue;
        }
        // An unfinished step stays at the front with its remaining frames or deadline, and the
        // next call resumes it.
        if (!runStep(steps_.front())) return;
        steps_.pop_front();
        // Checked after each finished step, because a step can end the game. The steps left would
        // otherwise go to a game that is over.
        if (Director::instance()->isEnded()) {
            steps_.clear();
            return;
        }
    }
}

}  // namespace desktop::script
