// Reference-counted objects, the autorelease pool drained at the end of every
// frame, and Ref<T>, the smart pointer for fields that hold an object.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

// An object starts with one reference owned by whoever called `new`.
// retain() adds one, release() drops one and deletes at zero, autorelease()
// hands the caller's reference to the pool, which releases it when drained.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain();
    void release();
    Object* autorelease();
    unsigned refCount() const { return refs_; }
    // Unique per object for the process; useful in logs and as map keys.
    unsigned id() const { return id_; }

    // Live objects in the process; tests use it to find leaks.
    static long liveCount();

private:
    unsigned refs_ = 1;
    unsigned id_;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Object* o);
    // Releases every object added so far (objects added while draining are
    // released in the same drain).
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Object*> objects_;
    std::vector<Object*> draining_;  // reused so a drain allocates nothing
};

// Holds one reference to T for as long as it points at it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit on purpose
    Ref(const Ref& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~Ref() {
        if (p_) p_->release();
    }
    Ref& operator=(T* p) {
        reset(p);
        return *this;
    }
    Ref& operator=(const Ref& o) {
        reset(o.p_);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            if (p_) p_->release();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT: implicit on purpose

private:
    T* p_ = nullptr;
};

// The engine's construction pattern: allocate, run init(args...), hand out
// autoreleased, or nothing if init fails.
template <class T, class... A>
T* createWith(A&&... args) {
    T* p = new T();
    if (p->init(std::forward<A>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace eng
