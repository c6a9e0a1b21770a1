// The action base classes and the action manager that steps them each frame.
#include "eng/Action.h"
#include <algorithm>
#include <unordered_map>
#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {

namespace {
// Keeps every running action in a slot grouped by its target node and steps the slots once per
// update. An action gets its target when it is added; later steps turn elapsed seconds into a
// fraction from 0 to 1 and pass it to update(), where subclasses do their work. Removal only
// empties a slot, and the emptied slots, elements and node references are dropped in a separate
// pass that waits until no update is running. That lets an action add or remove others, or itself,
// while it is being stepped.
constexpr double kTimeTolerance = 1e-4;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// Only target_ is cleared. The original target stays, so removeAction can still find the element
// of a stopped action.
void Action::stop() { target_ = nullptr; }
bool Action::isDone() const { return true; }
void Action::step(float) {}
void Action::update(float) {}
Action* Action::reverse() const { return nullptr; }

bool IntervalAction::initWithDuration(float d) {
    // Zero, negative and NaN durations all become 0, and such an action completes on its first
    // step with t = 1.
    duration_ = d > 0 ? d : 0;
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

bool IntervalAction::isDone() const { return done_; }

void IntervalAction::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    float t;
    if (elapsed_ + kTimeTolerance >= duration_) {
        // Set before update() runs, so an override can tell the final call from the others through
        // isDone(); Blink relies on this.
        done_ = true;
        t = 1;
    } else {
        t = static_cast<float>(elapsed_ / duration_);
        if (t < 0) t = 0;
    }
    update(t);
}

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}

// --- the manager --------------------------------------------------------

struct ActionManager::Impl {
    struct Slot {
        Action* action;        // retained; nullptr once removed
        unsigned long serial;  // the update it was added in (skipped there)
    };
    struct Element {
        Node* target;  // retained while it has actions
        std::vector<Slot> actions;
        bool paused = false;
    };
    // Stepping order is the order in which targets were first added; byTarget indexes the same
    // elements, so both must change together.
    std::vector<Element*> elements;
    std::unordered_map<Node*, Element*> byTarget;
    unsigned long serial = 0;
    bool updating = false, dirty = false;

    Element* find(Node* t) const {
        auto it = byTarget.find(t);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void clearSlot(Slot& s) {
        if (!s.action) return;
        Action* a = s.action;
        // The slot is emptied before the release, because releasing can destroy the action and run
        // code that looks at the slots again.
        s.action = nullptr;
        dirty = true;
        a->release();
    }

    // Drops emptied slots and elements. Releasing a target can destroy it
    // (and its children), so the bookkeeping is consistent before that.
    void compact() {
        // While an update runs, its loops index into these vectors, so erasing has to wait.
        if (updating || !dirty) return;
        dirty = false;
        std::vector<Node*> dropped;
        size_t w = 0;
        for (Element* e : elements) {
            auto& v = e->actions;
            v.erase(std::remove_if(v.begin(), v.end(), [](const Slot& s) { return !s.action; }), v.end());
            if (v.empty()) {
                byTarget.erase(e->target);
                dropped.push_back(e->target);
                delete e;
            } else {
                // Survivors slide down over the dropped entries, keeping their order; the resize
                // below cuts the leftover tail.
                elements[w++] = e;
            }
        }
        elements.resize(w);
        for (Node* n : dropped) n->release();
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}
ActionManager::~ActionManager() {
    removeAllActions();
    delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: an action needs both an action and a target");
        return;
    }
    Impl::Element* e = impl_->find(target);
    if (!e) {
        e = new Impl::Element();
        e->target = target;
        // The paused argument counts only for a target without an element; an existing element
        // keeps its own state.
        e->paused = paused;
        target->retain();
        impl_->elements.push_back(e);
        impl_->byTarget.emplace(target, e);
    }
    action->retain();
    // The slot remembers the current serial. Added while update 7 runs, it holds 7, is skipped
    // there and first stepped in update 8; added between 7 and 8, it is also stepped in 8.
    e->actions.push_back({action, impl_->serial});
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (Impl::Element* e : impl_->elements)
        for (auto& s : e->actions) impl_->clearSlot(s);
    impl_->compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    for (auto& s : e->actions) impl_->clearSlot(s);
    impl_->compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto scan = [&](Impl::Element* e) {
        for (auto& s : e->actions) {
            if (s.action == action) {
                impl_->clearSlot(s);
                return true;
            }
        }
        return false;
    };
    // The original target gives the likely element at once. All elements are searched only when
    // the action is not found there, for example because it was since started on another node.
    Impl::Element* e = impl_->find(action->getOriginalTarget());
    bool found = e && scan(e);
    if (!found)
        for (Impl::Element* el : impl_->elements)
            if (scan(el)) break;
    impl_->compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    for (auto& s : e->actions) {
        if (s.action && s.action->getTag() == tag) {
            impl_->clearSlot(s);
            break;
        }
    }
    impl_->compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return nullptr;
    for (auto& s : e->actions)
        if (s.action && s.action->getTag() == tag) return s.action;
    // The pointer returned above is borrowed: a caller that keeps it must retain it.
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return 0;
    unsigned n = 0;
    for (auto& s : e->actions)
        if (s.action) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Without an element nothing is recorded, so a pause does not carry over to actions added
    // later.
    if (Impl::Element* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Element* e = impl_->find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    // A nested call from inside an action does nothing, so no action is stepped twice in one
    // frame.
    if (m.updating) return;
    m.updating = true;
    unsigned long serial = ++m.serial;
    // Elements are only deleted in compact(), after the loop, so the raw
    // pointers stay valid whatever the actions do to the graph.
    for (size_t i = 0; i < m.elements.size(); ++i) {
        Impl::Element* e = m.elements[i];
        // Slots are reached by index because a step may add actions and make the vector
        // reallocate. The pause flag is read again each time, so pausing the target takes effect
        // before its next action.
        for (size_t j = 0; j < e->actions.size() && !e->paused; ++j) {
            Action* a = e->actions[j].action;
            if (!a || e->actions[j].serial == serial) continue;
            a->retain();  // survives its own removal while it runs
            a->step(dt);
            // The step may already have removed the action, and stop() may do so too, hence the
            // same check on both sides of it.
            if (e->actions[j].action == a && a->isDone()) {
                a->stop();
                if (e->actions[j].action == a) m.clearSlot(e->actions[j]);
            }
            a->release();
        }
    }
    // Must come before compact(), which returns at once while an update is marked as running.
    m.updating = false;
    m.compact();
}

}  // namespace eng
