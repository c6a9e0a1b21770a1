// The scene-graph node.
#include "eng/Node.h"
#include <algorithm>
#include <cmath>
#include "eng/Action.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/Scheduler.h"
#include "eng/Touch.h"

namespace eng {

namespace {
// Keeps a tree of reference-counted nodes and runs their geometry, drawing, lifecycle, actions and
// scheduled calls. A parent retains its children, while the link back to the parent is a bare
// pointer that is cleared on removal. Entering and leaving pass down the tree and set running_,
// which decides whether an added child is entered at once and whether actions and timers start
// paused. Geometry setters only store values; transforms are worked out from them on request, and
// visit() combines them from the root down while it draws.
unsigned g_arrival = 0;

Scheduler* scheduler() { return Director::instance()->getScheduler(); }
ActionManager* actions() { return Director::instance()->getActionManager(); }

// Lifecycle calls may add or remove children; walk a retained snapshot.
template <class F>
void forEachChild(const std::vector<Node*>& children, F f) {
    if (children.empty()) return;
    std::vector<Node*> copy(children);
    // All children are retained before the first call, so one call may remove a later sibling
    // without freeing it. That sibling still gets its own call; a child added meanwhile is not in
    // the copy.
    for (Node* c : copy) c->retain();
    for (Node* c : copy) f(c);
    for (Node* c : copy) c->release();
}
}  // namespace

Node* Node::create() { return createWith<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    for (Node* c : children_) {
        // A child that is retained elsewhere outlives this node, so its parent link must be
        // cleared before the release.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    // Scheduled functions can hold this pointer, as the one made in scheduleUpdate() does, so none
    // may stay registered after the node is gone.
    scheduler()->unscheduleAllForTarget(this);
}

// -- geometry -------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
Vec2 Node::getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
void Node::setAnchorHonoured(bool on) { anchorHonoured_ = on; }
void Node::setContentSize(const Size& s) { contentSize_ = s; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// -- children -------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

// Keeps the tag the child already has. A null child is passed on to the full overload, which logs
// it.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: no child given");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: node %u already has a parent", child->id());
        return;
    }
    // A node among its own descendants would make every visit recurse for ever.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("Node::addChild: node %u cannot be added below itself", child->id());
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    // Appending keeps the order sorted unless the new z is lower than the
    // last one's: only then is a sort needed before the next visit.
    if (!childrenDirty_ && !children_.empty() && zOrder < children_.back()->zOrder_) childrenDirty_ = true;
    children_.push_back(child);
    // A running parent has already passed its own onEnter() down, so a child that arrives now is
    // entered here. Otherwise it waits for the parent's onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // The parent link can still point here while the child is no longer listed:
    // removeAllChildren() empties the list before it calls onExit(). A child that removes itself
    // from there stops at this test and is not exited twice.
    if (it == children_.end()) return;
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and timers, paused by onExit(), and they resume
    // when it enters under another parent.
    if (cleanup) child->cleanup();
    // onExit may have removed it already.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
    else log("Node::removeChildByTag: no child with tag %d", tag);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> old;
    // Taking the list away first means that exit calls work on an empty one: children they add go
    // into the new list and are not removed by this pass.
    old.swap(children_);
    childrenDirty_ = false;
    for (Node* c : old) {
        if (running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
    // Released only after the whole first loop, so each child stays alive while its siblings run
    // their exit and cleanup calls.
    for (Node* c : old) c->release();
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    child->arrival_ = ++g_arrival;  // on top of its new z-order peers
    childrenDirty_ = true;
}

Node* Node::getChildByTag(int tag) const {
    // Returns the first match in stored order, which may not be draw order while a sort is
    // pending. Passing kNoTag finds the first untagged child.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::setZOrder(int z) {
    // Under a parent, even an unchanged z gives the node a new arrival number and so moves it
    // above its peers of the same z.
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

Node::DrawOrderKey Node::drawOrderKey() const {
    DrawOrderKey key;
    // The node's own entry sorts between its children's. Arrival numbers start at 1, so a child at
    // z 0 has at least (0, 1) and compares greater than (0, 0), while a child at z -1 compares
    // less, which matches the order in visit().
    key.path.emplace_back(0, 0u);
    const Node* n = this;
    for (; n->parent_; n = n->parent_) key.path.emplace_back(n->zOrder_, n->arrival_);
    key.root = n;
    std::reverse(key.path.begin(), key.path.end());
    return key;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // std::sort does not keep equal elements in order, so the arrival number settles ties between
    // children with the same z.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

std::vector<Node*> Node::sortedChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Scene* Node::getScene() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* s = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(s);
    return nullptr;
}

// -- lifecycle ------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so that a child added by one of their onEnter() calls is
    // entered by addChild(); the snapshot being walked does not contain it.
    running_ = true;
    resumeSchedulerAndActions();
    forEachChild(children_, [](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(children_, [](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the walk, so a child removed by a sibling's onExit() is not exited by
    // removeChild() as well; the snapshot still gives it its one call.
    running_ = false;
    forEachChild(children_, [](Node* c) { c->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(children_, [](Node* c) { c->cleanup(); });
}

// -- actions --------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started on a node that is not running is added paused, and onEnter() resumes it.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions()->removeAction(action); }
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, const_cast<Node*>(this)); }
unsigned Node::numberOfRunningActions() const {
    return actions()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// -- scheduling -----------------------------------------------------------

void Node::scheduleUpdate() {
    scheduler()->scheduleUpdate(this, 0, [this](float dt) { update(dt); });
    // The scheduler does not know whether the node is running, so a call registered early is
    // paused here until onEnter(). The other scheduling methods do the same.
    if (!running_) scheduler()->pauseTarget(this);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                    float delay) {
    scheduler()->schedule(this, key, std::move(fn), interval, repeat, delay);
    if (!running_) scheduler()->pauseTarget(this);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    scheduler()->scheduleOnce(this, key, std::move(fn), delay);
    if (!running_) scheduler()->pauseTarget(this);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(this, key); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// -- transforms -----------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    // Local point p maps to: pivot + R * S * (p - anchor), where the pivot
    // is the position itself when the anchor is honoured, and position +
    // anchor otherwise (so the lower-left corner sits at the position).
    // Rotation is clockwise with y up.
    float s = 0, c = 1;
    // A zero rotation skips the cached values, so trigFor_ can start at 0 without the cache being
    // filled first.
    if (rotation_ != 0) {
        if (rotation_ != trigFor_) {
            float rad = rotation_ * static_cast<float>(M_PI / 180.0);
            sin_ = std::sin(rad);
            cos_ = std::cos(rad);
            trigFor_ = rotation_;
        }
        s = sin_;
        c = cos_;
    }
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    // Example with a 100 by 50 node, anchor (0.5, 0.5), scale 2 and position (200, 100): the
    // anchor point is (50, 25). When honoured, the pivot is (200, 100) and the lower-left corner
    // lands at (100, 50). When not, the pivot is (250, 125) and the corner lands at (150, 75); at
    // scale 1 it would be exactly at the position.
    Vec2 pivot = anchorHonoured_ ? position_ : position_ + ap;
    t.tx = pivot.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pivot.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverse(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's transform goes on the left, so a local point passes through the node first
    // and the root last, the same order visit() uses.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
// The anchor point becomes the origin: a world point lying on the anchor gives (0, 0).
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Vec2 Node::convertTouchToNodeSpace(const Touch* t) const { return t ? convertToNodeSpace(t->getLocation()) : Vec2(); }

Rect Node::boundingBox() const {
    // A 100 by 50 node turned by 90 degrees has bounds 50 wide and 100 high. Menu items use this
    // box as their rect().
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// -- drawing --------------------------------------------------------------

void Node::visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // Adding 127 rounds the division to the nearest value: 200 under a parent at 200 gives 40127 /
    // 255 = 157, where plain truncation of 40000 / 255 would give 156.
    uint8_t shown = parentOpacity == 255 ? opacity_ : static_cast<uint8_t>((opacity_ * parentOpacity + 127) / 255);
    // Without cascading the children start again from 255, so an ancestor's fading stops at this
    // node as well.
    uint8_t forChildren = cascadeOpacity_ ? shown : 255;
    sortChildrenIfNeeded();
    size_t i = 0, n = children_.size();
    // This loop relies on the sort above: it stops at the first child with z 0 or more, and the
    // loop after draw() carries on from the same index.
    for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(r, world, forChildren);
    draw(r, world, shown);
    for (; i < n; ++i) children_[i]->visit(r, world, forChildren);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

}  // namespace eng
