// The scroll view: a clipped window onto its container, dragged by touch,
// coasting and springing back at its ends.
#include "eng/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {

namespace {
constexpr float kDragThreshold = 8.0f;      // points before a touch counts as a drag
constexpr float kFrictionPerFrame = 0.95f;  // velocity kept per 1/60 s while coasting
constexpr float kOverscrollDamping = 0.6f;  // velocity kept per 1/60 s past an end
constexpr float kStopSpeed = 10.0f;         // points per second
constexpr float kBounceDuration = 0.15f;    // seconds to spring back
constexpr double kStaleMove = 0.1;          // a finger resting this long released without a flick

float easeOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* s = new ScrollView();
    if (s->init(viewSize, container)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setAnchorPoint({0, 0});
    viewSize_ = viewSize;
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    container_ = container;
    if (container->getParent()) container->removeFromParent(false);
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    Node::addChild(container, 0, kNoTag);
    Node::setContentSize(container->getContentSize());
    targeted_ = true;
    priority_ = TouchDispatcher::kScrollViewPriority;
    swallows_ = false;  // menus inside still need the touch
    touchEnabled_ = true;
    scheduleUpdate();
    return true;
}

void ScrollView::setViewSize(const Size& s) { viewSize_ = s; }

void ScrollView::setContentSize(const Size& s) {
    if (container_) container_->setContentSize(s);
    Node::setContentSize(s);
}

void ScrollView::addChild(Node* child) {
    if (child && child == container_.get()) return Node::addChild(child);
    if (container_) container_->addChild(child);
}

void ScrollView::addChild(Node* child, int zOrder) {
    if (child && child == container_.get()) return Node::addChild(child, zOrder);
    if (container_) container_->addChild(child, zOrder);
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (child && child == container_.get()) return Node::addChild(child, zOrder, tag);
    if (container_) container_->addChild(child, zOrder, tag);
}

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size& c = container_->getContentSize();
    float x = viewSize_.width - c.width * container_->getScaleX();
    float y = viewSize_.height - c.height * container_->getScaleY();
    return {std::min(x, 0.0f), y};
}

Vec2 ScrollView::maxContainerOffset() const {
    Vec2 lo = minContainerOffset();
    return {0, std::max(lo.y, 0.0f)};
}

Vec2 ScrollView::clampOffset(Vec2 o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

void ScrollView::moveContainer(Vec2 p) {
    if (container_) container_->setPosition(p);
}

void ScrollView::stopMotion() {
    decelerating_ = false;
    animating_ = false;
    velocity_ = {};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    stopMotion();
    Vec2 to = (bounceable_ && dragging_) ? offset : clampOffset(offset);
    if (!animated) {
        moveContainer(to);
        return;
    }
    animating_ = true;
    animFrom_ = getContentOffset();
    animTo_ = to;
    animTime_ = 0;
    animDuration_ = kBounceDuration;
}

void ScrollView::startBounceBack() {
    Vec2 now = getContentOffset(), to = clampOffset(now);
    decelerating_ = false;
    velocity_ = {};
    if (now == to) return;
    animating_ = true;
    animFrom_ = now;
    animTo_ = to;
    animTime_ = 0;
    animDuration_ = kBounceDuration;
}

Rect ScrollView::viewRectInWorld() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::onTouchBegan(Touch* t) {
    if (touch_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!viewRectInWorld().containsPoint(t->getLocation())) return false;
    stopMotion();
    touch_ = t;
    startPoint_ = lastPoint_ = convertToNodeSpace(t->getLocation());
    dragging_ = false;
    touchMoved_ = false;
    lastMoveTime_ = Director::instance()->getTotalTime();
    return true;
}

void ScrollView::onTouchMoved(Touch* t) {
    if (t != touch_) return;
    Vec2 p = convertToNodeSpace(t->getLocation());
    if (!dragging_) {
        Vec2 d = p - startPoint_;
        float dist = direction_ == ScrollDirection::Vertical     ? std::fabs(d.y)
                     : direction_ == ScrollDirection::Horizontal ? std::fabs(d.x)
                                                                 : d.length();
        if (dist <= kDragThreshold) return;
        dragging_ = true;
        touchMoved_ = true;
        lastPoint_ = startPoint_;  // the content follows the finger from where it went down
        TouchDispatcher::instance()->cancelTouchForOthers(t, static_cast<TargetedTouchReceiver*>(this));
    }
    Vec2 delta = p - lastPoint_;
    lastPoint_ = p;
    if (direction_ == ScrollDirection::Vertical) delta.x = 0;
    if (direction_ == ScrollDirection::Horizontal) delta.y = 0;
    Vec2 next = getContentOffset() + delta;
    moveContainer(bounceable_ ? next : clampOffset(next));

    double now = Director::instance()->getTotalTime();
    double dt = std::max(now - lastMoveTime_, 1.0 / 60);
    velocity_ = delta * float(1.0 / dt);
    lastMoveTime_ = now;
}

void ScrollView::onTouchEnded(Touch* t) {
    if (t != touch_) return;
    touch_ = nullptr;
    if (!dragging_) {
        startBounceBack();  // a touch may have caught it past an end
        return;
    }
    dragging_ = false;
    if (Director::instance()->getTotalTime() - lastMoveTime_ > kStaleMove) velocity_ = {};
    decelerating_ = true;
}

void ScrollView::onTouchCancelled(Touch* t) {
    if (t != touch_) return;
    touch_ = nullptr;
    dragging_ = false;
    startBounceBack();
}

void ScrollView::update(float dt) {
    if (animating_) {
        animTime_ += dt;
        float k = animDuration_ > 0 ? std::min(animTime_ / animDuration_, 1.0f) : 1.0f;
        float e = easeOut(k);
        moveContainer(animFrom_ + (animTo_ - animFrom_) * e);
        if (k >= 1) {
            animating_ = false;
            moveContainer(animTo_);
        }
        return;
    }
    if (!decelerating_ || touch_) return;
    Vec2 now = getContentOffset();
    Vec2 next = now + velocity_ * dt;
    Vec2 clamped = clampOffset(next);
    bool outside = !(clamped == next);
    if (outside && !bounceable_) {
        moveContainer(clamped);
        stopMotion();
        return;
    }
    moveContainer(next);
    float frames = dt * 60;
    velocity_ = velocity_ * std::pow(outside ? kOverscrollDamping : kFrictionPerFrame, frames);
    if (velocity_.length() < kStopSpeed) startBounceBack();
}

void ScrollView::visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    if (!clipping_) {
        Node::visit(r, parentToWorld, parentOpacity);
        return;
    }
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    r.pushClip(world.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Node::visit(r, parentToWorld, parentOpacity);
    r.popClip();
}

}  // namespace eng
