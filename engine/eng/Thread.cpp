// The recorded main thread and the report of a call from elsewhere.
#include "eng/Thread.h"
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include "eng/Log.h"

namespace eng {

namespace {
std::atomic<bool> g_claimed{false};
std::atomic<std::thread::id> g_main{};
}  // namespace

void MainThread::claim() {
    g_main.store(std::this_thread::get_id());
    g_claimed.store(true);
}

bool MainThread::isCurrent() { return !g_claimed.load() || g_main.load() == std::this_thread::get_id(); }

bool MainThread::check(const char* what, const char* file, const char* function, int line) {
    if (isCurrent()) return true;
    log("THREAD ERROR: %s called off the main thread (%s function:%s line:%d)", what, file, function, line);
    if (kShowsAssertBox) {
        char text[512];
        std::snprintf(text, sizeof text, "%s function:%s line:%d", file, function, line);
        messageBox(text, "Assert error");
    }
    return false;
}

}  // namespace eng
