// Main-thread discipline. The game's code takes no locks, so the scene
// graph, the autorelease pool, the HTTP client's requests and the Java
// part's reports may only be touched on the thread that runs the frames.
// The platform records that thread when it starts; a call from any other is
// logged loudly (and shown as an "Assert error" box in debug builds) and
// refused where the caller can be told no.
#pragma once

namespace eng {

class MainThread {
public:
    // The calling thread becomes the main thread (the platform's start).
    static void claim();
    // True on the main thread, and on any thread before one was claimed.
    static bool isCurrent();
    // isCurrent(), or else the loud report naming what was called and where.
    static bool check(const char* what, const char* file, const char* function, int line);
#ifdef NDEBUG
    static constexpr bool kShowsAssertBox = false;
#else
    static constexpr bool kShowsAssertBox = true;
#endif
};

}  // namespace eng

#define ENG_ON_MAIN_THREAD(what) ::eng::MainThread::check(what, __FILE__, __func__, __LINE__)
