// The platform log (stderr on desktop) and the message box (a real dialog in
// a window, a log line headless). Both can be observed by tests.
#pragma once
#include <functional>
#include <string>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);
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
