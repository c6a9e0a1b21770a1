// Seeded random play for testers: events chosen and aimed here, played by
// the script runner like any script.
#include "desktop/Monkey.h"
#include <cmath>
#include <cstdio>
#include "eng/Engine.h"

namespace desktop {

using script::Command;
using script::Coord;
using script::Op;
using script::ScriptPoint;

namespace {

// Script points made here are whole design units, x from 0 to 767 and y from 0 to 1023, whatever
// the size of the window.
constexpr float kDesignWidth = 768, kDesignHeight = 1024;

// Advances `x` in place, so calling it repeatedly on one variable gives a series of well mixed
// words, even from a seed of 0.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// `k` must stay between 1 and 63: a shift by 64 bits is undefined. The callers pass 7 and 45.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

ScriptPoint point(long x, long y) {
    ScriptPoint p;
    p.x = Coord{float(x), false};
    p.y = Coord{float(y), false};
    return p;
}

Command simple(Op op) {
    Command c;
    c.op = op;
    return c;
}

// A frame count of 0 or more makes formatCommand write the frame form ("wait 5f") instead of
// seconds.
Command waitFrames(int n) {
    Command c = simple(Op::Wait);
    c.frames = n;
    return c;
}

Command at(Op op, ScriptPoint p) {
    Command c = simple(op);
    c.points.push_back(p);
    return c;
}

// What a child can see: inside the window, and inside every scroll view
// the thing sits in (a list's rows scrolled out of view are not there to
// tap).
void collect(const eng::Node* n, std::vector<MonkeyTarget>& out, eng::Size window, eng::Rect clip) {
    // Leaving here also skips the children, so nothing under a hidden node becomes a target.
    if (!n->isVisible()) return;
    if (const auto* list = dynamic_cast<const eng::ScrollView*>(n)) {
        eng::Rect view = list->viewRectInWorld();
        float x0 = std::fmax(clip.minX(), view.minX()), y0 = std::fmax(clip.minY(), view.minY());
        float x1 = std::fmin(clip.maxX(), view.maxX()), y1 = std::fmin(clip.maxY(), view.maxY());
        // `clip` is a by-value copy, so the narrowing reaches this list's descendants but not its
        // siblings. When the two rectangles don't meet, the size becomes 0 and everything below
        // fails the size test.
        clip = eng::Rect(x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0));
    }
    const auto* item = dynamic_cast<const eng::MenuItem*>(n);
    bool sprite = dynamic_cast<const eng::Sprite*>(n) != nullptr;
    if ((item && item->isEnabled()) || (sprite && n->getOpacity() > 0)) {
        eng::Size s = n->getContentSize();
        eng::Rect box = n->nodeToWorldTransform().applyToRect(eng::Rect(0, 0, s.width, s.height));
        float x0 = std::fmax(box.minX(), clip.minX()), y0 = std::fmax(box.minY(), clip.minY());
        float x1 = std::fmin(box.maxX(), clip.maxX()), y1 = std::fmin(box.maxY(), clip.maxY());
        // Both factors can be negative when the box lies outside the clip, which gives a positive
        // area; that is why width and height are tested one by one below.
        float area = (x1 - x0) * (y1 - y0);
        // A picture that fills most of the window is a backdrop, not a thing.
        bool backdrop = !item && area > 0.5f * window.width * window.height;
        if (x1 - x0 >= 4 && y1 - y0 >= 4 && !backdrop)
            out.push_back({eng::Rect(x0, y0, x1 - x0, y1 - y0), item != nullptr});
    }
    for (const eng::Node* c : n->getChildren()) collect(c, out, window, clip);
}

}  // namespace

// `seed` is a copy that splitmix moves on, so the four words differ. They must not all be zero,
// because next() would then return 0 for ever.
MonkeyRandom::MonkeyRandom(uint64_t seed) {
    for (uint64_t& s : state) s = splitmix(seed);
}

// One step of xoshiro256**. The result and `t` both come from s[1] before it is changed, so the
// order of these lines matters. `state` is all there is to save: Launch copies it after each event
// and puts it back to continue the same sequence in a new launch.
uint64_t MonkeyRandom::next() {
    uint64_t* s = state;
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

// Both ends are included. An empty or one-value range returns `lo` without drawing, so the
// generator doesn't move.
long MonkeyRandom::between(long lo, long hi) {
    if (hi <= lo) return lo;
    uint64_t span = uint64_t(hi - lo) + 1;
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // `limit` is a multiple of `span`. For a span of 100 it ends in ...1600, and the 16 values
    // from there up are drawn again, as they would favour the low remainders.
    uint64_t v;
    do v = next();
    while (v >= limit);
    return lo + long(v % span);
}

// Keeps the top 53 bits, as many as a double holds exactly, so the result can be 0 but never 1.
double MonkeyRandom::unit() { return double(next() >> 11) * 0x1.0p-53; }

// The boxes are in world coordinates, cut to the window; pick() converts them to design units.
// Without a running scene the list is empty and pick() falls back to anywhere().
std::vector<MonkeyTarget> findTargets() {
    std::vector<MonkeyTarget> out;
    eng::Director* d = eng::Director::instance();
    const eng::Size win = d->getWinSize();
    if (eng::Scene* s = d->getRunningScene()) collect(s, out, win, eng::Rect(0, 0, win.width, win.height));
    return out;
}

ScriptPoint Monkey::anywhere() {
    return point(rng_.between(0, long(kDesignWidth) - 1), rng_.between(0, long(kDesignHeight) - 1));
}

ScriptPoint Monkey::pick(const std::vector<MonkeyTarget>& targets, eng::Size window, bool onTarget) {
    if (!onTarget || targets.empty() || window.width <= 0 || window.height <= 0) return anywhere();
    // Buttons draw a child's eye three times as much as other pictures.
    long weight = 0;
    for (const MonkeyTarget& t : targets) weight += t.button ? 3 : 1;
    // For a button, a picture and a button the weight is 7: draws 0 to 2 take the first, 3 the
    // picture, 4 to 6 the last.
    long w = rng_.between(0, weight - 1);
    const MonkeyTarget* chosen = &targets.back();
    for (const MonkeyTarget& t : targets) {
        w -= t.button ? 3 : 1;
        if (w < 0) {
            chosen = &t;
            break;
        }
    }
    // Mostly near the middle of the thing, sometimes at its edge.
    double fx = (rng_.unit() + rng_.unit()) / 2, fy = (rng_.unit() + rng_.unit()) / 2;
    float x = chosen->box.minX() + float(fx) * chosen->box.size.width;
    float y = chosen->box.minY() + float(fy) * chosen->box.size.height;
    // Back to the design screen the script speaks, through the design box the
    // game fitted into the window.
    const eng::Rect box = eng::Director::instance()->getDesignBox();
    // A design box without a size would mean dividing by zero, so the window's size stands in.
    const float bw = box.size.width > 0 ? box.size.width : window.width;
    const float bh = box.size.height > 0 ? box.size.height : window.height;
    // With a 540x720 box at (0, 120), the world point (270, 480) becomes 270 * 768 / 540 = 384 and
    // 360 * 1024 / 720 = 512.
    long dx = std::lround((x - box.origin.x) * kDesignWidth / bw);
    long dy = std::lround((y - box.origin.y) * kDesignHeight / bh);
    // A thing in the margins around the design box gives a value out of range, which is pulled to
    // the nearest edge.
    return point(std::min(std::max(dx, 0L), long(kDesignWidth) - 1),
                 std::min(std::max(dy, 0L), long(kDesignHeight) - 1));
}

// Adding, removing or reordering random draws changes what a given seed plays from then on.
std::vector<Command> Monkey::nextEvent(const std::vector<MonkeyTarget>& targets, eng::Size window) {
    std::vector<Command> out;
    // Short flicks, strokes and long slow drags alike.
    auto dragFrames = [&] {
        // This is 60 to the power of a draw from 0 to 1, so short drags are as common as long ones
        // on a ratio scale: a draw of 0.5 gives about 7.7, rounded to 8 frames.
        double f = std::exp(rng_.unit() * std::log(60.0));
        return int(std::lround(std::fmax(2.0, f)));
    };
    // Each band's width is its share in percent: below 40 is a tap on a target, 40 to 47 a tap
    // anywhere, and so on up to 98 and 99 for the clock.
    long roll = rng_.between(0, 99);
    if (roll < 40) {
        out.push_back(at(Op::Tap, pick(targets, window, true)));
    } else if (roll < 48) {
        out.push_back(at(Op::Tap, anywhere()));
    } else if (roll < 51) {
        // Tapping the same thing again and again.
        ScriptPoint p = pick(targets, window, true);
        for (long n = rng_.between(2, 5); n > 0; --n) {
            out.push_back(at(Op::Tap, p));
            out.push_back(waitFrames(int(rng_.between(1, 6))));
        }
    } else if (roll < 71) {
        Command c = simple(Op::Drag);
        c.points.push_back(pick(targets, window, true));
        for (long n = rng_.between(1, 4); n > 0; --n) c.points.push_back(pick(targets, window, rng_.chance(0.5)));
        c.frames = dragFrames();
        out.push_back(c);
    } else if (roll < 79) {
        // Rubbing back and forth over one thing.
        ScriptPoint a = pick(targets, window, true);
        Command c = simple(Op::Drag);
        long reach = rng_.between(20, 160);
        for (long n = rng_.between(4, 12); n > 0; --n) {
            // Offsets are taken from the starting point, not the previous one, so the rubbing
            // doesn't wander off.
            long x = long(a.x.value) + rng_.between(-reach, reach), y = long(a.y.value) + rng_.between(-reach, reach);
            c.points.push_back(point(std::min(std::max(x, 0L), 767L), std::min(std::max(y, 0L), 1023L)));
        }
        c.frames = int(rng_.between(8, 50));
        out.push_back(c);
    } else if (roll < 86) {
        ScriptPoint p = pick(targets, window, true);
        out.push_back(at(Op::Press, p));
        out.push_back(waitFrames(int(rng_.between(5, 60))));
        out.push_back(at(Op::Release, p));
    } else if (roll < 92) {
        out.push_back(waitFrames(int(rng_.between(5, 90))));
    } else if (roll < 96) {
        out.push_back(simple(Op::Back));
    } else if (roll < 97) {
        out.push_back(simple(Op::Menu));
    } else if (roll < 98) {
        // Background and foreground are made in one event, so the next event isn't aimed at a game
        // left in the background.
        out.push_back(simple(Op::Background));
        out.push_back(waitFrames(int(rng_.between(1, 30))));
        out.push_back(simple(Op::Foreground));
    } else {
        static const double jumps[] = {86400, 86400, 90000, 172800, 3600, -3600, 60, -86400};
        Command c = simple(Op::Clock);
        // 86400 is listed twice and so comes up in two draws of eight.
        c.seconds = jumps[rng_.between(0, long(std::size(jumps)) - 1)];
        out.push_back(c);
    }
    // A child's pause before the next thing, mostly short.
    long gap = rng_.between(0, 4) == 0 ? rng_.between(0, 20) : rng_.between(0, 2);
    // A gap of 0 adds no command.
    if (gap > 0) out.push_back(waitFrames(int(gap)));
    return out;
}

// The text must read back through script::parse as the same command: Launch stores the unstarted
// commands of an interrupted event this way and parses them in the next launch.
std::string formatCommand(const Command& c) {
    auto pt = [](const ScriptPoint& p) {
        char b[64];
        // Nine significant digits bring a float back exactly; the doubles below need 17.
        std::snprintf(b, sizeof b, "%.9g%s %.9g%s", double(p.x.value), p.x.percent ? "%" : "", double(p.y.value),
                      p.y.percent ? "%" : "");
        return std::string(b);
    };
    switch (c.op) {
    case Op::Wait:
        // A negative frame count means the wait is given in seconds.
        if (c.frames >= 0) return "wait " + std::to_string(c.frames) + "f";
        {
            char b[64];
            std::snprintf(b, sizeof b, "wait %.17gs", c.seconds);
            return b;
        }
    case Op::Tap: return "tap " + pt(c.points[0]);
    case Op::Press: return "press " + pt(c.points[0]);
    case Op::Move: return "move " + pt(c.points[0]);
    case Op::Release: return "release " + pt(c.points[0]);
    case Op::Drag: {
        std::string s = "drag";
        for (const ScriptPoint& p : c.points) s += " " + pt(p);
        if (c.frames >= 0) s += " over " + std::to_string(c.frames) + " frames";
        return s;
    }
    case Op::Back: return "back";
    case Op::Menu: return "menu";
    case Op::Background: return "background";
    case Op::Foreground: return "foreground";
    case Op::Quit: return "quit";
    case Op::Clock: {
        char b[64];
        // The plus flag writes the sign of forward jumps too: 3600 becomes "clock +3600".
        std::snprintf(b, sizeof b, "clock %+.17g", c.seconds);
        return b;
    }
    case Op::Screenshot: return "screenshot " + c.text;
    case Op::ExpectLog: return "expect-log " + c.text;
    case Op::ExpectNoLog: return "expect-no-log " + c.text;
    }
    return "";
}

}  // namespace desktop
