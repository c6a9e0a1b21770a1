// Target callbacks: "a target object plus one of its member functions taking
// one object". The target is not retained; its owner keeps it alive.
#pragma once
#include <functional>
#include "eng/Object.h"

namespace eng {

class Node;

using Callback = std::function<void(Object* sender)>;
using VoidCallback = std::function<void()>;
using NodeCallback = std::function<void(Node*)>;

// bind(this, &MyScene::onPlay) -> Callback
template <class T, class U>
Callback bind(T* target, void (U::*member)(Object*)) {
    return [target, member](Object* sender) { (target->*member)(sender); };
}
template <class T, class U>
VoidCallback bind(T* target, void (U::*member)()) {
    return [target, member]() { (target->*member)(); };
}
template <class T, class U>
NodeCallback bindNode(T* target, void (U::*member)(Node*)) {
    return [target, member](Node* n) { (target->*member)(n); };
}

// A stored (target, member) pair, for classes whose interface keeps the two
// apart (a picker's owner and its onSelect/onClose members).
using Handler = void (Object::*)(Object*);
template <class U>
Handler handler(void (U::*member)(Object*)) {
    return static_cast<Handler>(member);
}
inline void invoke(Object* target, Handler h, Object* arg) {
    if (target && h) (target->*h)(arg);
}

}  // namespace eng
