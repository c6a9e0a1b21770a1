/*
 * Carries each job through two queues guarded by one mutex. post() appends to queued, the worker
 * runs the job's work with the lock released and moves it to done, and dispatch() takes the
 * finished batch and runs its callbacks. The first post also registers the frame hook that calls
 * dispatch() and starts the worker thread.
 */
#include "eng/Tasks.h"
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include "eng/Director.h"
#include "eng/Platform.h"

namespace eng {

namespace {

struct Job {
    std::function<void()> work, done;
};

struct TasksState {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> queued;  // waiting for the worker
    std::deque<Job> done;    // worked, waiting for dispatch
    bool busy = false;       // the worker is running a job
    size_t pending = 0;      // main thread: posted, not dispatched
    bool started = false;
    int hook = 0;
};

TasksState& ts() {
    static TasksState* s = new TasksState();  // the worker may outlive static destruction
    return *s;
}

void workerLoop() {
    TasksState& s = ts();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&s] { return !s.queued.empty(); });
        Job job = std::move(s.queued.front());
        s.queued.pop_front();
        // Set before the lock is released: the queue may already be empty while this job still
        // runs, and waitForWork() would otherwise return too early.
        s.busy = true;
        lock.unlock();
        if (job.work) job.work();
        // Destroys what the work captured here on the worker, without the lock and before the job
        // counts as finished.
        job.work = nullptr;
        lock.lock();
        s.busy = false;
        s.done.push_back(std::move(job));
        if (s.queued.empty()) s.idle.notify_all();
    }
}

}  // namespace

BackgroundTasks* BackgroundTasks::instance() {
    static BackgroundTasks t;
    return &t;
}

void BackgroundTasks::post(std::function<void()> work, std::function<void()> done) {
    TasksState& s = ts();
    // hook is read and written outside the mutex, so post() belongs on the main thread.
    if (s.hook == 0)
        s.hook = Director::instance()->addFrameHook([](float) { BackgroundTasks::instance()->dispatch(); });
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.started) {
            s.started = true;
            // Detached: it sleeps on its queue until the process ends, and
            // the platform's shutdown waits for what is queued.
            std::thread(workerLoop).detach();
        }
        s.queued.push_back({std::move(work), std::move(done)});
        ++s.pending;
    }
    s.wake.notify_one();
}

void BackgroundTasks::waitForWork() {
    TasksState& s = ts();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.idle.wait(lock, [&s] { return s.queued.empty() && !s.busy; });
}

void BackgroundTasks::dispatch() {
    TasksState& s = ts();
    if (Platform::isHeadless()) waitForWork();
    std::deque<Job> finished;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Swapping the batch out lets the callbacks run unlocked, so one may call post() without
        // deadlocking.
        finished.swap(s.done);
        s.pending -= finished.size();
    }
    for (Job& j : finished)
        if (j.done) j.done();
}

size_t BackgroundTasks::pending() const {
    TasksState& s = ts();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.pending;
}

}  // namespace eng
