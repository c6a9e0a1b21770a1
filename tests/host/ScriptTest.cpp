// The host's play-script format: what each line means, the errors that stop
// a script (with their line numbers), the design-screen coordinates, and a
// script played against the headless platform.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include "TestSupport.h"
#include "desktop/Script.h"

using namespace eng;
using namespace desktop::script;

// Checks the path of a play script from text to input. parse() and parseFile() turn the text into
// commands or into one error that names the line, toWindow() maps a script point into the window,
// and a Runner carries the commands out frame by frame. The ScriptRun tests go through play(),
// which alternates the runner with Platform::frame(). The Director, the dispatchers and the clock
// are shared, so what a test changes there outlasts its script.
TEST(ScriptParse, ReadsEveryCommand) {
    ParseResult r = parse(
        "# a comment\n"
        "\n"
        "wait 1.5s\n"
        "wait 30f   # trailing comment\n"
        "tap 384 512\n"
        "drag 10 20 30 40 50 60 over 12 frames\n"
        "press 50% 40%\n"
        "move 1 2\n"
        "release 3 4\n"
        "back\nmenu\nbackground\nforeground\n"
        "screenshot out dir/shot #1.png\n"
        "clock +86400\n"
        "expect-log Velto Ad Services | #2\n"
        "quit\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.commands.size(), 15u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].op, Op::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].frames, 30);
    EXPECT_EQ(c[2].op, Op::Tap);
    EXPECT_EQ(c[2].points[0].x.value, 384);
    EXPECT_EQ(c[3].op, Op::Drag);
    EXPECT_EQ(c[3].points.size(), 3u);
    EXPECT_EQ(c[3].frames, 12);
    EXPECT_TRUE(c[4].points[0].x.percent);
    EXPECT_EQ(c[4].points[0].y.value, 40);
    EXPECT_EQ(c[7].op, Op::Back);
    EXPECT_EQ(c[10].op, Op::Foreground);
    // Here and in expect-log the rest of the line is the text, so a # stays in it, while the one
    // after 30f starts a comment.
    EXPECT_EQ(c[11].text, "out dir/shot #1.png");
    EXPECT_DOUBLE_EQ(c[12].seconds, 86400);
    EXPECT_EQ(c[13].text, "Velto Ad Services | #2");
    EXPECT_EQ(c[14].op, Op::Quit);
}

TEST(ScriptParse, BadLinesSayWhichLineAndWhy) {
    struct Case {
        const char* script;
        const char* error;
    };
    // A duration needs its unit, s or f, so a bare 1 is refused. Coordinates come in pairs: 1 2 3
    // leaves one over for tap and for drag alike. 1e300 is refused as a coordinate and as a clock
    // offset.
    const Case cases[] = {
        {"wait 1\n", "script:1: bad duration \"1\""},
        {"tap 1 2\nwait -2s\n", "script:2: negative duration"},
        {"wait 2.5f\n", "script:1: frames must be a whole number"},
        {"wait\n", "script:1: wait needs one duration"},
        {"# c\n\ntap 1\n", "script:3: tap needs X Y"},
        {"tap 1 2 3\n", "script:1: tap needs X Y"},
        {"tap x 2\n", "script:1: tap needs X Y"},
        {"tap 1e300 2\n", "script:1: tap needs X Y"},
        {"press 10%% 2\n", "script:1: press needs X Y"},
        {"drag 1 2\n", "script:1: drag needs at least two points"},
        {"drag 1 2 3\n", "script:1: drag needs at least two points"},
        {"drag 1 2 3 4 over 0 frames\n", "script:1: drag over N frames"},
        {"drag 1 2 3 4 over 5 seconds\n", "script:1: drag ... over N frames"},
        {"screenshot\n", "script:1: screenshot needs a file name"},
        {"expect-log   \n", "script:1: expect-log needs a text"},
        {"clock soon\n", "script:1: clock needs seconds"},
        {"clock +1e300\n", "script:1: clock offset too large"},
        {"back now\n", "script:1: back takes no arguments"},
        {"tap 1 2\njump 3\n", "script:2: unknown command \"jump\""},
    };
    for (const Case& c : cases) {
        ParseResult r = parse(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        // One bad line drops the whole script: tap 1 2 before jump 3 is good but is not returned,
        // so nothing runs half way.
        EXPECT_TRUE(r.commands.empty());
        // rfind() from position 0 tests for a prefix, so a message may say more after this part.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "got: " << r.error;
    }
    EXPECT_EQ(parseFile("/nonexistent/script.txt").ok, false);
}

// A device, a pipe or a folder would be read for ever or as nothing; a huge
// file is no script. Each is refused before it is read.
TEST(ScriptParse, RefusesWhatIsNoScriptFileUnread) {
    char tmpl[] = "/tmp/script-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string fifo = dir + "/fifo", big = dir + "/big.script", ok = dir + "/ok.script";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // A line is 1003 bytes and 1048576 / 1003 is 1045, so the loop writes 1046 lines, 1049138
        // bytes, just over the limit. The block closes the stream, so the file has its full size
        // before it is parsed.
        std::ofstream f(big);
        std::string comment = "# " + std::string(1000, 'x') + "\n";
        for (size_t n = 0; n <= kMaxScriptBytes / comment.size(); ++n) f << comment;
    }
    std::ofstream(ok) << "tap 1 2\n";
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {"/dev/zero", "script:0: /dev/zero is not a regular file"},
        {fifo, "script:0: " + fifo + " is not a regular file"},
        {dir, "script:0: " + dir + " is not a regular file"},
        {big, "script:0: " + big + " is larger than 1048576 bytes"},
        {dir + "/absent", "script:0: cannot read " + dir + "/absent"},
    };
    for (const Case& c : cases) {
        ParseResult r = parseFile(c.path);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "got: " << r.error;
    }
    EXPECT_TRUE(parseFile(ok).ok);
    for (const std::string& f : {fifo, big, ok}) unlink(f.c_str());
    rmdir(dir.c_str());
}

// Design points land where the game draws them: in the design box fitted
// into the window, whatever its shape; percentages stay the window's.
TEST(ScriptParse, DesignPointsLandInTheFittedDesignBox) {
    struct Case {
        float w, h;
        Vec2 origin, centre, corner;  // the design screen's (0, 0), (384, 512) and (768, 1024)
    };
    // The box keeps its 3:4 shape and sits in the middle. For 540x1170 the scale is min(540 / 768,
    // 1170 / 1024) = 0.703125, so the box is 720 high with (1170 - 720) / 2 = 225 below it. The
    // centre is at 225 + 360 = 585 and the top at 945.
    const Case cases[] = {
        {768, 1024, {0, 0}, {384, 512}, {768, 1024}},
        {540, 1170, {0, 225}, {270, 585}, {540, 945}},
        {1024, 768, {224, 0}, {512, 384}, {800, 768}},
        {576, 768, {0, 0}, {288, 384}, {576, 768}},
    };
    Director* d = Director::instance();
    // The Director outlives this test, so its frame size and scale are kept here and put back at
    // the end.
    const Size before = d->getFrameSize();
    const float factorBefore = d->getContentScaleFactor();
    ScriptPoint origin{{0, false}, {0, false}}, centre{{384, false}, {512, false}}, corner{{768, false}, {1024, false}};
    ScriptPoint pct{{50, true}, {25, true}};
    for (const Case& c : cases) {
        d->setFrameSize(c.w, c.h);
        d->fitDesignSize(Size(768, 1024));
        const Size win(c.w, c.h);
        EXPECT_EQ(toWindow(origin, win), c.origin) << c.w << "x" << c.h;
        EXPECT_EQ(toWindow(centre, win), c.centre) << c.w << "x" << c.h;
        EXPECT_EQ(toWindow(corner, win), c.corner) << c.w << "x" << c.h;
        EXPECT_EQ(toWindow(pct, win), Vec2(c.w / 2, c.h / 4)) << c.w << "x" << c.h;
    }
    // Nothing fitted (the engine demo): the design screen spans the window.
    d->setFrameSize(576, 768);
    EXPECT_EQ(toWindow(centre, Size(576, 768)), Vec2(288, 384));
    d->setFrameSize(before.width, before.height);
    d->setContentScaleFactor(factorBefore);
}

namespace {

class ScriptRun : public salon_test::EngineTest {
protected:
    // Plays a script to its end (or 10000 frames); returns the runner's error.
    std::string play(const std::string& text, const std::function<void()>& atStart = nullptr) {
        ParseResult r = parse(text);
        EXPECT_TRUE(r.ok) << r.error;
        Runner run(r.commands, true);
        // Runs once the Runner exists and before its first command, so that lines logged here
        // count for expect-log and expect-no-log.
        if (atStart) atStart();
        for (int i = 0; i < 10000 && !run.done(); ++i) {
            // The runner feeds its input before the frame that is to see it. done() is asked again
            // at once so that a finished script plays no further frame.
            run.beforeFrame();
            if (run.done()) break;
            if (!Platform::frame()) break;
        }
        return run.error();
    }
};

struct Recorder : TargetedTouchReceiver, KeypadReceiver {
    std::vector<std::pair<std::string, unsigned long>> events;
    bool onTouchBegan(Touch* t) override { return note("began", t); }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void keyBackClicked() override { events.push_back({"back", Director::instance()->getTotalFrames()}); }
    // Returns true so that onTouchBegan() claims the touch. The format rounds to whole units,
    // which keeps float noise out of the comparison.
    bool note(const char* what, Touch* t) {
        char buf[64];
        snprintf(buf, sizeof buf, "%s %.0f,%.0f", what, t->getLocation().x, t->getLocation().y);
        events.push_back({buf, Director::instance()->getTotalFrames()});
        return true;
    }
};

}  // namespace

TEST_F(ScriptRun, PlaysInputAtTheRightFrames) {
    Recorder rec;
    TouchDispatcher::instance()->addTargetedReceiver(&rec, 0, true);
    KeypadDispatcher::instance()->addReceiver(&rec);
    unsigned long f0 = Director::instance()->getTotalFrames();
    std::string shot = writableDir + "s.png";
    EXPECT_EQ(play("wait 0.5s\n"
                   "tap 384 512\n"
                   "wait 10f\n"
                   "drag 0 0 100 0 over 4 frames\n"
                   "back\n"
                   "screenshot " +
                   shot + "\n"),
              "");
    using E = std::pair<std::string, unsigned long>;
    // At 60 frames a second 0.5 s is 30 frames. The tap lifts one frame after it lands, and 10
    // more lead to 41. The drag moves 100 / 4 = 25 units a frame; its release and the back key
    // share the frame of the last move.
    std::vector<E> want = {{"began 384,512", f0 + 30}, {"ended 384,512", f0 + 31}, {"began 0,0", f0 + 41},
                           {"moved 25,0", f0 + 42},    {"moved 50,0", f0 + 43},    {"moved 75,0", f0 + 44},
                           {"moved 100,0", f0 + 45},   {"ended 100,0", f0 + 45},   {"back", f0 + 45}};
    EXPECT_EQ(rec.events, want);
    EXPECT_TRUE(std::ifstream(shot).good());
    // rec lives on the stack and the dispatchers outlive it, so they must let go of it here.
    TouchDispatcher::instance()->removeReceiver(&rec);
    KeypadDispatcher::instance()->removeReceiver(&rec);
}

TEST_F(ScriptRun, ExpectLogQuitAndClock) {
    // The offset stays after a script ends and may already be set, so only the difference is
    // compared.
    double before = Clock::offsetSeconds();
    EXPECT_EQ(play("clock +3600\nexpect-log nothing like this\nquit\n"),
              "script:2: no log line contains \"nothing like this\"");
    EXPECT_DOUBLE_EQ(Clock::offsetSeconds() - before, 3600);
    EXPECT_EQ(play("expect-log from the game\nquit\nwait 100f\n", [] { log("hello from the game"); }), "");
    EXPECT_TRUE(Director::instance()->isEnded());
}

TEST_F(ScriptRun, ExpectNoLogFailsOnceTheTextWasLogged) {
    EXPECT_EQ(play("expect-no-log not logged yet\nquit\n"), "");
    // The error names the script line, the text sought and the whole log line that held it.
    EXPECT_EQ(play("expect-no-log from the game\nquit\n", [] { log("hello from the game"); }),
              "script:1: a log line contains \"from the game\": hello from the game");
}
