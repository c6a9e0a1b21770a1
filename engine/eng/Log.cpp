// The platform log and the message box. Lines may come from any thread, so
// the sink lists are guarded; sinks run outside the lock so that a sink may
// itself log or remove itself.
#include "eng/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {

namespace {

using LineSink = std::function<void(const std::string&)>;
using BoxFn = std::function<void(const std::string&, const std::string&)>;

struct LogState {
    std::mutex mutex;
    // shared_ptr so a snapshot can outlive a concurrent removal.
    std::vector<std::pair<int, std::shared_ptr<LineSink>>> sinks;
    std::vector<std::pair<int, std::shared_ptr<BoxFn>>> observers;
    std::shared_ptr<BoxFn> boxHandler;
    // Lines come from any thread (the texture cache's decoding helpers, the
    // HTTP workers); the sinks see them one at a time, so a sink that
    // collects them needs no lock of its own. Recursive: a sink may log.
    std::recursive_mutex delivering;
    int nextId = 1;
    std::atomic<bool> toStderr{true};
};

LogState& state() {
    static LogState* s = new LogState();  // never destroyed: logging during exit stays safe
    return *s;
}

thread_local HeldLogLines* t_held = nullptr;

}  // namespace

HeldLogLines::HeldLogLines() : previous_(t_held) { t_held = this; }
HeldLogLines::~HeldLogLines() { t_held = previous_; }

void logLine(const std::string& raw) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (t_held) {
        t_held->lines.push_back(std::move(line));
        return;
    }
    LogState& s = state();
    if (s.toStderr.load()) {
        std::string out = line + "\n";
        fwrite(out.data(), 1, out.size(), stderr);
    }
    std::vector<std::shared_ptr<LineSink>> snapshot;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto& e : s.sinks) snapshot.push_back(e.second);
    }
    std::lock_guard<std::recursive_mutex> one(s.delivering);
    for (auto& sink : snapshot) (*sink)(line);
}

void logText(const std::string& text) {
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        logLine(text.substr(start, nl - start));
    logLine(text.substr(start));
}

void log(const char* fmt, ...) {
    if (!fmt) return;
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(copy);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(copy);
        logLine(std::string(small, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(big.data(), big.size(), fmt, copy);
    va_end(copy);
    big.resize(static_cast<size_t>(n));
    logLine(big);
}

int addLogSink(std::function<void(const std::string&)> sink) {
    if (!sink) return 0;
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::make_shared<LineSink>(std::move(sink)));
    return id;
}

void removeLogSink(int id) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it)
        if (it->first == id) {
            s.sinks.erase(it);
            return;
        }
}

void setLogToStderr(bool on) { state().toStderr.store(on); }

void messageBox(const std::string& message, const std::string& title) {
    LogState& s = state();
    std::vector<std::shared_ptr<BoxFn>> snapshot;
    std::shared_ptr<BoxFn> handler;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto& e : s.observers) snapshot.push_back(e.second);
        handler = s.boxHandler;
    }
    // Observers first: a real dialog blocks until dismissed.
    for (auto& o : snapshot) (*o)(message, title);
    if (handler) (*handler)(message, title);
    else logLine("MessageBox: " + title + ": " + message);
}

void setMessageBoxHandler(std::function<void(const std::string& message, const std::string& title)> h) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.boxHandler = h ? std::make_shared<BoxFn>(std::move(h)) : nullptr;
}

int addMessageBoxObserver(std::function<void(const std::string& message, const std::string& title)> o) {
    if (!o) return 0;
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.observers.emplace_back(id, std::make_shared<BoxFn>(std::move(o)));
    return id;
}

void removeMessageBoxObserver(int id) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.observers.begin(); it != s.observers.end(); ++it)
        if (it->first == id) {
            s.observers.erase(it);
            return;
        }
}

}  // namespace eng
