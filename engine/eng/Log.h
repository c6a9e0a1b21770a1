// The platform log (stderr on desktop) and the message box (a real dialog in
// a window, a log line headless). Both can be observed by tests.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

// While one lives, the lines its thread logs are kept in `lines` instead of
// going out: work done on helper threads keeps its lines so that the main
// thread logs them afterwards, in order (sinks are not made for lines from
// several threads at once).
class HeldLogLines {
public:
    HeldLogLines();
    ~HeldLogLines();
    HeldLogLines(const HeldLogLines&) = delete;
    HeldLogLines& operator=(const HeldLogLines&) = delete;
    std::vector<std::string> lines;

private:
    HeldLogLines* previous_;
};
// Writes a text as the lines it holds, keeping its layout: every line break
// ends a line, so a text ending in one is followed by an empty line.
void logText(const std::string& text);
// Receives every log line (without trailing newline) in addition to stderr.
// Returns an id for removeLogSink.
int addLogSink(std::function<void(const std::string&)> sink);
void removeLogSink(int id);
void setLogToStderr(bool on);

void messageBox(const std::string& message, const std::string& title);
// Window mode installs a real dialog; tests observe calls here.
void setMessageBoxHandler(std::function<void(const std::string& message, const std::string& title)> h);
int addMessageBoxObserver(std::function<void(const std::string& message, const std::string& title)> o);
void removeMessageBoxObserver(int id);

}  // namespace eng
