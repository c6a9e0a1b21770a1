// Device keys. Receivers are unretained; one removed during a dispatch is
// not called again in it, one added during a dispatch waits for the next key.
#include <algorithm>

#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Touch.h"
#include "eng/Transition.h"

namespace eng {

KeypadDispatcher* KeypadDispatcher::instance() {
    static KeypadDispatcher* d = new KeypadDispatcher();  // never destroyed: layers unregister at exit
    return d;
}

void KeypadDispatcher::addReceiver(KeypadReceiver* r) {
    if (!r || std::find(receivers_.begin(), receivers_.end(), r) != receivers_.end()) return;
    receivers_.push_back(r);
    if (dispatching_) pendingRemoval_.push_back(r);  // not part of the key being dispatched
}

void KeypadDispatcher::removeReceiver(KeypadReceiver* r) {
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), r), receivers_.end());
    if (dispatching_) pendingRemoval_.push_back(r);
}

void KeypadDispatcher::removeAllReceivers() {
    if (dispatching_) pendingRemoval_.insert(pendingRemoval_.end(), receivers_.begin(), receivers_.end());
    receivers_.clear();
}

namespace {
// While a transition runs, both scenes are live; a key then would act on a
// scene that is already leaving (a second replace, a second quit question).
bool inTransition() { return dynamic_cast<TransitionScene*>(Director::instance()->getRunningScene()) != nullptr; }

// The overlay drawn on top among those that take keys alone; one that is no
// node, or of another tree, counts as enabled later than the others.
KeypadReceiver* topmostTakingKeysAlone(const std::vector<KeypadReceiver*>& receivers) {
    KeypadReceiver* top = nullptr;
    Node::DrawOrderKey topKey;
    for (auto* r : receivers) {
        if (!r->takesKeysAlone()) continue;
        const Node* n = dynamic_cast<const Node*>(r);
        Node::DrawOrderKey key = n ? n->drawOrderKey() : Node::DrawOrderKey{};
        if (!top || !key.root || key.root != topKey.root || key.path > topKey.path) {
            top = r;
            topKey = std::move(key);
        }
    }
    return top;
}
}  // namespace

void KeypadDispatcher::dispatch(void (KeypadReceiver::*key)()) {
    if (inTransition()) return;
    bool outer = !dispatching_;
    dispatching_ = true;
    auto snapshot = receivers_;
    if (KeypadReceiver* top = topmostTakingKeysAlone(snapshot)) snapshot = {top};
    for (auto* r : snapshot) {
        if (std::find(pendingRemoval_.begin(), pendingRemoval_.end(), r) != pendingRemoval_.end()) continue;
        if (std::find(receivers_.begin(), receivers_.end(), r) == receivers_.end()) continue;
        (r->*key)();
    }
    if (outer) {
        dispatching_ = false;
        pendingRemoval_.clear();
    }
}

void KeypadDispatcher::dispatchBack() { dispatch(&KeypadReceiver::keyBackClicked); }
void KeypadDispatcher::dispatchMenu() { dispatch(&KeypadReceiver::keyMenuClicked); }

}  // namespace eng
