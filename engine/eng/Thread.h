// Main-thread discipline. The game's code takes no locks, so the scene
// graph, the autorelease pool, the HTTP client's requests and the Java
// part's reports may only be touched on the thread that runs the frames.
// The platform records that thread when it starts; a call from any other is
// logged loudly (and shown as an "Assert error" box in debug builds) and
// refused where the caller can be told no.
#pragma once
#include <functional>

namespace eng {

class MainThread {
public:
    // The calling thread becomes the main thread (the platform's start).
    static void claim();
    // True on the main thread, and on any thread before one was claimed.
    static bool isCurrent();
    // isCurrent(), or else the loud report naming what was called and where.
    static bool check(const char* what, const char* file, const char* function, int line);
    // For reports that must not be lost (a callback from Java): run now on
    // the main thread; from any other, the loud report, then run at the
    // start of the next frame on the main thread.
    static void runOrPost(const char* what, const char* file, const char* function, int line, std::function<void()> fn);
    // Runs what other threads posted; a frame hook of the director, which
    // the first claim adds.
    static void runPosted();
#ifdef NDEBUG
    static constexpr bool kShowsAssertBox = false;
#else
    static constexpr bool kShowsAssertBox = true;
#endif
};

}  // namespace eng

#define ENG_ON_MAIN_THREAD(what) ::eng::MainThread::check(what, __FILE__, __func__, __LINE__)
#define ENG_RUN_ON_MAIN_THREAD(what, ...) ::eng::MainThread::runOrPost(what, __FILE__, __func__, __LINE__, __VA_ARGS__)
