// The touch dispatcher. Receivers are raw, unretained pointers that may be
// destroyed right after they unregister, so a removed receiver is never
// called again, not even later in the dispatch that removed it; additions
// made during a dispatch only join once it has finished.
#include "eng/Touch.h"

#include "eng/Node.h"

#include <algorithm>
#include <map>
#include <memory>

namespace eng {

namespace {

struct Entry {
    const void* full = nullptr;  // the most-derived object, so removeReceiver(this) works from any class
    StandardTouchReceiver* standard = nullptr;
    TargetedTouchReceiver* targeted = nullptr;
    int priority = 0;
    bool swallows = false;
    unsigned seq = 0;
    bool removed = false;

    bool is(const void* r) const {
        return r && (r == full || r == static_cast<const void*>(standard) || r == static_cast<const void*>(targeted));
    }
};

// Lower priority first; among equals the later registration first, as a
// receiver registered later usually belongs to what is drawn on top.
bool before(const Entry& a, const Entry& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.seq > b.seq;
}

struct ActiveTouch {
    std::unique_ptr<Touch> touch;
    std::vector<TargetedTouchReceiver*> claimers;
    std::vector<StandardTouchReceiver*> standards;  // those that saw it begin
    bool swallowed = false;
};

// The node a receiver is, when it is one (layers and menus are).
const Node* nodeOf(const Entry& e) {
    if (e.targeted) return dynamic_cast<const Node*>(e.targeted);
    return dynamic_cast<const Node*>(e.standard);
}

// Among receivers of equal priority, the one drawn on top is asked first.
// Registration order alone gets that wrong: an overlay added to a scene
// before a dialog that is added deeper down, under it, was asked after it.
// Receivers of different trees, or that are no nodes, keep the order of
// registration (the later first) among themselves.
std::vector<Entry> inTouchOrder(const std::vector<Entry>& sorted) {
    std::vector<Entry> out = sorted;
    for (size_t begin = 0; begin < out.size();) {
        size_t end = begin + 1;
        while (end < out.size() && out[end].priority == out[begin].priority) ++end;
        if (end - begin > 1) {
            struct Keyed {
                Entry entry;
                size_t group;
                Node::DrawOrderKey key;
            };
            std::vector<Keyed> run;
            std::vector<const Node*> roots;
            for (size_t i = begin; i < end; ++i) {
                Keyed k{out[i], 0, {}};
                if (const Node* n = nodeOf(out[i])) k.key = n->drawOrderKey();
                auto at = k.key.root ? std::find(roots.begin(), roots.end(), k.key.root) : roots.end();
                k.group = static_cast<size_t>(at - roots.begin());
                if (at == roots.end()) roots.push_back(k.key.root);
                run.push_back(std::move(k));
            }
            std::stable_sort(run.begin(), run.end(), [](const Keyed& a, const Keyed& b) {
                if (a.group != b.group) return a.group < b.group;
                return a.key.path > b.key.path;  // one group, one tree: drawn later first
            });
            for (size_t i = begin; i < end; ++i) out[i] = run[i - begin].entry;
        }
        begin = end;
    }
    return out;
}

template <class T>
bool contains(const std::vector<T*>& v, const T* p) {
    return std::find(v.begin(), v.end(), p) != v.end();
}

}  // namespace

struct TouchDispatcher::Impl {
    std::vector<Entry> targeted, standard, pending;
    unsigned nextSeq = 1;
    int depth = 0;
    bool needsSort = false;
    std::map<int, std::unique_ptr<ActiveTouch>> touches;
    std::vector<std::unique_ptr<ActiveTouch>> graveyard;  // finished during a dispatch

    struct Scope {
        Impl& d;
        explicit Scope(Impl& i) : d(i) { ++d.depth; }
        ~Scope() {
            if (--d.depth == 0) d.settle();
        }
    };

    void settle() {
        auto gone = [](const Entry& e) { return e.removed; };
        targeted.erase(std::remove_if(targeted.begin(), targeted.end(), gone), targeted.end());
        standard.erase(std::remove_if(standard.begin(), standard.end(), gone), standard.end());
        for (auto& e : pending) (e.targeted ? targeted : standard).push_back(e);
        if (!pending.empty()) needsSort = true;
        pending.clear();
        if (needsSort) {
            std::stable_sort(targeted.begin(), targeted.end(), before);
            std::stable_sort(standard.begin(), standard.end(), before);
            needsSort = false;
        }
        graveyard.clear();
    }

    void add(Entry e) {
        // registering again replaces the earlier registration of the same kind
        for (auto* list : {&targeted, &standard})
            for (auto& x : *list)
                if (!x.removed && x.targeted == e.targeted && x.standard == e.standard) {
                    forget(x);
                    x.removed = true;
                }
        pending.erase(
            std::remove_if(pending.begin(), pending.end(),
                           [&e](const Entry& x) { return x.targeted == e.targeted && x.standard == e.standard; }),
            pending.end());
        if (depth == 0) settle();
        e.seq = nextSeq++;
        if (depth > 0) {
            pending.push_back(e);
        } else {
            auto& list = e.targeted ? targeted : standard;
            list.insert(std::upper_bound(list.begin(), list.end(), e, before), e);
        }
    }

    void remove(const void* r) {
        if (!r) return;
        bool any = false;
        for (auto* list : {&targeted, &standard})
            for (auto& e : *list)
                if (!e.removed && e.is(r)) {
                    forget(e);
                    e.removed = true;
                    any = true;
                }
        pending.erase(std::remove_if(pending.begin(), pending.end(), [r](const Entry& e) { return e.is(r); }),
                      pending.end());
        if (any && depth == 0) settle();
    }

    // Drops every claim the receiver holds so it gets no further touch events.
    void forget(const Entry& e) {
        for (auto& [id, at] : touches) {
            if (e.targeted)
                at->claimers.erase(std::remove(at->claimers.begin(), at->claimers.end(), e.targeted),
                                   at->claimers.end());
            if (e.standard)
                at->standards.erase(std::remove(at->standards.begin(), at->standards.end(), e.standard),
                                    at->standards.end());
        }
    }

    ActiveTouch* find(int id) {
        auto it = touches.find(id);
        return it == touches.end() ? nullptr : it->second.get();
    }

    ActiveTouch* findTouch(const Touch* t) {
        for (auto& [id, at] : touches)
            if (at->touch.get() == t) return at.get();
        return nullptr;
    }

    // The touch is over: it leaves the table, but lives until the dispatch ends
    // because handlers further up the stack may still hold it.
    void finish(int id) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        graveyard.push_back(std::move(it->second));
        touches.erase(it);
    }

    bool stillClaims(int id, const ActiveTouch* at, TargetedTouchReceiver* r) {
        ActiveTouch* now = find(id);
        return now == at && contains(at->claimers, r);
    }
    bool stillStandard(int id, const ActiveTouch* at, StandardTouchReceiver* r) {
        ActiveTouch* now = find(id);
        return now == at && contains(at->standards, r);
    }
    bool isLive(const Entry& e) const {
        // an entry may have been marked removed since the snapshot was taken
        const auto& list = e.targeted ? targeted : standard;
        for (auto& x : list)
            if (x.seq == e.seq) return !x.removed;
        return false;
    }

    enum class Phase { Moved, Ended, Cancelled };

    // Sends one phase of one touch to whoever holds it, then to the standard
    // receivers when nobody swallowed it.
    void deliver(int id, Phase phase) {
        ActiveTouch* at = find(id);
        if (!at) return;
        Touch* t = at->touch.get();
        auto claimers = at->claimers;
        for (auto* r : claimers) {
            if (!stillClaims(id, at, r)) continue;
            switch (phase) {
            case Phase::Moved: r->onTouchMoved(t); break;
            case Phase::Ended: r->onTouchEnded(t); break;
            case Phase::Cancelled: r->onTouchCancelled(t); break;
            }
        }
        if (find(id) != at) return;  // cancelled from inside a handler
        if (!at->swallowed) {
            TouchSet set{t};
            auto standards = at->standards;
            for (auto* r : standards) {
                if (!stillStandard(id, at, r)) continue;
                switch (phase) {
                case Phase::Moved: r->onTouchesMoved(set); break;
                case Phase::Ended: r->onTouchesEnded(set); break;
                case Phase::Cancelled: r->onTouchesCancelled(set); break;
                }
            }
        }
        if (phase != Phase::Moved) finish(id);
    }
};

TouchDispatcher* TouchDispatcher::instance() {
    static TouchDispatcher* d = new TouchDispatcher();  // never destroyed: layers unregister at exit
    return d;
}

TouchDispatcher::TouchDispatcher() : impl_(new Impl) {}
TouchDispatcher::~TouchDispatcher() { delete impl_; }

void TouchDispatcher::addStandardReceiver(StandardTouchReceiver* r, int priority) {
    if (!r) return;
    Entry e;
    e.full = dynamic_cast<const void*>(r);
    e.standard = r;
    e.priority = priority;
    impl_->add(e);
}

void TouchDispatcher::addTargetedReceiver(TargetedTouchReceiver* r, int priority, bool swallows) {
    if (!r) return;
    Entry e;
    e.full = dynamic_cast<const void*>(r);
    e.targeted = r;
    e.priority = priority;
    e.swallows = swallows;
    impl_->add(e);
}

void TouchDispatcher::removeReceiver(const void* r) { impl_->remove(r); }

void TouchDispatcher::removeAllReceivers() {
    for (auto* list : {&impl_->targeted, &impl_->standard})
        for (auto& e : *list) e.removed = true;
    impl_->pending.clear();
    for (auto& [id, at] : impl_->touches) {
        at->claimers.clear();
        at->standards.clear();
    }
    if (impl_->depth == 0) impl_->settle();
}

void TouchDispatcher::setPriority(const void* r, int priority) {
    for (auto* list : {&impl_->targeted, &impl_->standard, &impl_->pending})
        for (auto& e : *list)
            if (!e.removed && e.is(r)) e.priority = priority;
    impl_->needsSort = true;
    if (impl_->depth == 0) impl_->settle();
}

void TouchDispatcher::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (on) return;
    Impl::Scope scope(*impl_);
    std::vector<int> ids;
    for (auto& [id, at] : impl_->touches) ids.push_back(id);
    for (int id : ids) impl_->deliver(id, Impl::Phase::Cancelled);
}

void TouchDispatcher::cancelTouchForOthers(Touch* t, const void* keeper) {
    Impl::Scope scope(*impl_);
    ActiveTouch* at = impl_->findTouch(t);
    if (!at) return;
    int id = t->getId();
    auto claimers = at->claimers;
    for (auto* r : claimers) {
        if (r == keeper || dynamic_cast<const void*>(r) == keeper) continue;
        if (!impl_->stillClaims(id, at, r)) continue;
        at->claimers.erase(std::remove(at->claimers.begin(), at->claimers.end(), r), at->claimers.end());
        r->onTouchCancelled(t);
    }
}

void TouchDispatcher::touchBegan(int id, Vec2 p) { touchesBegan({{id, p}}); }

void TouchDispatcher::touchesBegan(const std::vector<std::pair<int, Vec2>>& list) {
    if (!enabled_ || list.empty()) return;
    Impl& d = *impl_;
    Impl::Scope scope(d);
    std::vector<int> unswallowed;
    for (auto& [id, p] : list) {
        // A finger that goes down again without having been lifted: the old
        // touch can no longer end normally.
        if (d.find(id)) d.deliver(id, Impl::Phase::Cancelled);
        auto fresh = std::make_unique<ActiveTouch>();
        fresh->touch = std::make_unique<Touch>(id, p);
        ActiveTouch* at = fresh.get();
        d.touches[id] = std::move(fresh);

        auto targeted = inTouchOrder(d.targeted);
        for (auto& e : targeted) {
            if (!d.isLive(e)) continue;
            if (!e.targeted->onTouchBegan(at->touch.get())) continue;
            if (d.find(id) != at) break;  // touches were cancelled meanwhile
            if (!d.isLive(e)) continue;   // removed itself while claiming
            at->claimers.push_back(e.targeted);
            if (e.swallows) {
                at->swallowed = true;
                break;
            }
        }
        if (d.find(id) == at && !at->swallowed) unswallowed.push_back(id);
    }
    if (unswallowed.empty()) return;

    auto standard = inTouchOrder(d.standard);
    for (int id : unswallowed) {
        ActiveTouch* at = d.find(id);
        if (!at) continue;
        for (auto& e : standard)
            if (!e.removed) at->standards.push_back(e.standard);
    }
    for (auto& e : standard) {
        if (!d.isLive(e)) continue;
        // only the touches this receiver was given and that are still running
        TouchSet mine;
        for (int id : unswallowed)
            if (ActiveTouch* at = d.find(id); at && contains(at->standards, e.standard))
                mine.push_back(at->touch.get());
        if (!mine.empty()) e.standard->onTouchesBegan(mine);
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 p) {
    if (!enabled_) return;
    Impl::Scope scope(*impl_);
    ActiveTouch* at = impl_->find(id);
    if (!at) return;
    at->touch->moveTo(p);
    impl_->deliver(id, Impl::Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, Vec2 p) {
    if (!enabled_) return;
    Impl::Scope scope(*impl_);
    ActiveTouch* at = impl_->find(id);
    if (!at) return;
    if (!(at->touch->getLocation() == p)) at->touch->moveTo(p);
    impl_->deliver(id, Impl::Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id) {
    Impl::Scope scope(*impl_);
    impl_->deliver(id, Impl::Phase::Cancelled);
}

}  // namespace eng
