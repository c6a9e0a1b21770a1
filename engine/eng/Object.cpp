// Reference counting and the per-frame autorelease pool.
#include "eng/Object.h"
#include <atomic>
#include "eng/Log.h"
#include "eng/Thread.h"

namespace eng {

namespace {
// The counters are atomic so that an object made off the main thread cannot
// corrupt them (the HTTP workers make none: they pass plain data back);
// everything else about an object stays on one thread.
std::atomic<long> g_live{0};
std::atomic<unsigned> g_nextId{1};
}  // namespace

Object::Object() : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {
    g_live.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void Object::retain() { ++refs_; }

void Object::release() {
    if (refs_ == 0) {
        // An over-release is a bug elsewhere; deleting twice would turn it
        // into memory corruption, so it stops here with a trace.
        log("Object %u released more often than retained", id_);
        return;
    }
    if (--refs_ == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

long Object::liveCount() { return g_live.load(std::memory_order_relaxed); }

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: objects may still be released by static destructors.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Object* o) {
    if (!o) return;
    // The pool is drained by the frame loop: an object handed to it from
    // another thread would race the drain. It is kept (leaked) instead.
    if (!ENG_ON_MAIN_THREAD("autorelease")) return;
    objects_.push_back(o);
}

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors autorelease others;
    // those are released in this same drain.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Object* o : draining_) o->release();
        draining_.clear();
    }
}

}  // namespace eng
