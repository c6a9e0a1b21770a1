// Reference-counted objects, the autorelease pool drained at the end of every
// frame, and Ref<T>, the smart pointer for fields that hold an object.
//
// Who owns what (the one rule for the engine and the game):
// - An object is owned by the references held on it. `new` gives its caller
//   one; create() and the other factories hand that one to the autorelease
//   pool, so an object nobody retains is gone at the end of the frame.
// - A field that keeps an object is a Ref<T>: it owns one reference for as
//   long as it points at the object, and drops it when it is reset or
//   destroyed. Hand-written retain()/release() pairs are not used for fields.
//   A reference a caller already owns (straight from `new`) is handed to a
//   Ref with Ref<T>::adopt, which takes it over instead of adding one.
// - A node owns its children (the scene graph retains them); a scene owns its
//   nodes that way, and the director owns the running scene.
// - A raw pointer field only borrows: it may point at an object some owner
//   is known to keep alive for at least as long as the field is used (a
//   node's parent, an action's target while the action manager holds both, a
//   callback's target owned by the scene it belongs to, a singleton that
//   lives as long as the process). Anything else is a Ref.
// - Receivers the engine calls back without owning them (touch and keypad
//   receivers, notification observers, scheduled calls) unregister before
//   they die: a layer in onExit, an observer in its destructor at the latest,
//   a node's scheduled calls and actions when it is removed with clean-up.
//   An HTTP request instead retains its handler's target until the handler
//   has run.
// - Two exceptions keep references by hand, each retain paired with one
//   release on every path that drops the object:
//   - a node's children (Node::children_): getChildren() hands out the list
//     itself as Node pointers, which the scene graph's walks and the game
//     iterate without a copy, and a list of Refs cannot be that list;
//   - the action manager's targets and running actions (Action.cpp): a slot
//     is emptied while the actions run, and a target is released only once
//     the manager's bookkeeping is whole again, because that release can
//     destroy the target and its children, which call back into the
//     manager; a Ref would release at the moment it is reset, in the middle.
//   Their tests count live objects (Object::liveCount()).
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
    // Takes over a reference the caller owns (from `new`) without adding one.
    [[nodiscard]] static Ref adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    ~Ref() {
        if (p_) p_->release();
    }
    Ref& operator=(T* p) {
        reset(p);
        return *this;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) reset(o.p_);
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
