// The host's play scripts: one command per line, played against the
// platform's simulated input so testers can play the game without hands.
// The format is documented in desktop/README.md.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "eng/Types.h"

namespace desktop::script {

// A coordinate: design-screen points (a 768 x 1024 screen, origin lower
// left, y up) or a percentage of the window.
struct Coord {
    float value = 0;
    bool percent = false;
};
struct ScriptPoint {
    Coord x, y;
};

enum class Op {
    Wait,
    Tap,
    Drag,
    Press,
    Move,
    Release,
    Back,
    Menu,
    Screenshot,
    Clock,
    Background,
    Foreground,
    ExpectLog,
    ExpectNoLog,
    Quit
};

struct Command {
    Op op = Op::Quit;
    int line = 0;                     // 1-based line in the script
    std::vector<ScriptPoint> points;  // tap, press, move, release: one; drag: two or more
    int frames = -1;                  // wait in frames; drag "over N frames"
    double seconds = -1;              // wait in seconds; clock offset
    std::string text;                 // screenshot file, expected log text
};

struct ParseResult {
    bool ok = false;
    std::vector<Command> commands;
    std::string error;  // "script:LINE: why"
    int errorLine = 0;
};

ParseResult parse(const std::string& text);
// No real script comes near this; anything larger is refused unread.
constexpr size_t kMaxScriptBytes = 1 << 20;
// Refuses anything that is not a regular file, or is larger than the limit.
ParseResult parseFile(const std::string& path);

// Design-screen point to window points for a window of the given size.
eng::Vec2 toWindow(const ScriptPoint& p, eng::Size window);

// Plays a parsed script a frame at a time. The host calls beforeFrame() in
// front of every frame; it runs commands until one needs frames to pass.
class Runner {
public:
    // Starts at commands[first]: a launch that follows one the game ended
    // goes on where the previous one stopped.
    Runner(std::vector<Command> commands, bool headless, size_t first = 0);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    void beforeFrame();
    bool done() const;  // every command ran, or quit, or failed
    // Commands can also be fed one event at a time (the host's monkey): the
    // feeder is asked whenever every command so far has been played, at the
    // point where the next script line would begin, and may append more.
    void append(Command c);
    void setFeeder(std::function<void()> feeder) { feeder_ = std::move(feeder); }
    bool idle() const { return next_ >= commands_.size() && steps_.empty(); }
    // Commands begun so far, counted from the start of the list. When the
    // game ends itself the runner stops at once: the rest of the command in
    // play is dropped and the next one is the first not begun.
    size_t started() const { return next_; }
    std::vector<Command> unstarted() const;
    bool failed() const { return !error_.empty(); }
    bool quitRequested() const { return quit_; }
    const std::string& error() const { return error_; }

private:
    enum class Kind {
        Down,
        Move,
        Up,
        Frames,
        Seconds,
        Back,
        Menu,
        Screenshot,
        Clock,
        Background,
        Foreground,
        ExpectLog,
        ExpectNoLog,
        Quit
    };
    struct Step {
        Kind kind;
        int line = 0;
        eng::Vec2 point;
        int frames = 0;
        double seconds = 0;
        std::string text;
        bool started = false;
        double deadline = 0;  // Platform::seconds()
    };
    void expand(const Command& c);
    bool runStep(Step& s);  // false: the step waits for a frame to pass
    std::vector<Command> commands_;
    size_t next_ = 0;
    std::function<void()> feeder_;
    std::deque<Step> steps_;
    bool headless_;
    bool quit_ = false;
    std::string error_;
    int logSink_ = 0;
    std::shared_ptr<std::vector<std::string>> logs_;
};

}  // namespace desktop::script
