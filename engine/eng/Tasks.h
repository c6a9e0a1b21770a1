// Work too slow for a frame (encoding a picture, writing it to disk) runs
// on one worker thread, in the order it was posted; what comes of it is
// handed back on the main thread from a director frame hook. Headless,
// where a frame is always 1/60 s of game time, that hook first waits for
// the work posted before the frame, so results land on the same frame in
// every run.
#pragma once
#include <cstddef>
#include <functional>

namespace eng {

class BackgroundTasks {
public:
    static BackgroundTasks* instance();
    // work runs on the worker; done, if given, on the main thread after it.
    void post(std::function<void()> work, std::function<void()> done = nullptr);
    // Main thread: runs the done functions of finished work (the frame hook
    // calls it; tests may too).
    void dispatch();
    // Blocks until all posted work has run (its done functions wait for the
    // next dispatch). The platform's shutdown uses it, so nothing is cut off
    // half written when the game ends.
    void waitForWork();
    // Posted and not yet dispatched.
    size_t pending() const;
};

}  // namespace eng
