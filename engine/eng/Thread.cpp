// The recorded main thread and the report of a call from elsewhere.
#include "eng/Thread.h"
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "eng/Director.h"
#include "eng/Log.h"

namespace eng {

namespace {
// Records which thread runs the frames and brings work from other threads to it. On that thread
// runOrPost calls the function at once; from another it logs and queues it in g_posted, which
// runPosted empties on a director frame hook.
std::atomic<bool> g_claimed{false};
std::atomic<std::thread::id> g_main{};
std::mutex g_postedMutex;
std::vector<std::function<void()>> g_posted;
}  // namespace

void MainThread::claim() {
    g_main.store(std::this_thread::get_id());
    // A static initialiser runs once, so claiming again changes the thread but adds no second
    // hook.
    static const bool hooked = [] {
        Director::instance()->addFrameHook([](float) { runPosted(); });
        return true;
    }();
    (void)hooked;
    // Stored after the id, so isCurrent never compares against an unset one.
    g_claimed.store(true);
}

void MainThread::runOrPost(const char* what, const char* file, const char* function, int line,
                           std::function<void()> fn) {
    if (check(what, file, function, line)) {
        fn();
        return;
    }
    std::lock_guard<std::mutex> lock(g_postedMutex);
    g_posted.push_back(std::move(fn));
}

void MainThread::runPosted() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(g_postedMutex);
        // Taking the whole queue lets the functions run unlocked; anything posted meanwhile waits
        // for the next call.
        now.swap(g_posted);
    }
    for (auto& fn : now) fn();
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
