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

namespace {
// Grows `box` by what `n`'s visible subtree draws, in the space `toSpace`
// maps n's parent into. A layer (a menu) is as big as the window whatever it
// holds, so only its children count; a colour layer draws its area.
void addDrawnExtent(const Node* n, const AffineTransform& toSpace, Rect& box, bool& any) {
    if (!n->isVisible()) return;
    const AffineTransform t = toSpace.concat(n->nodeToParentTransform());
    const bool sized = n->getContentSize().width > 0 && n->getContentSize().height > 0;
    // A clear colour layer (a page that only holds a label) draws nothing
    // of its own either.
    const auto* colour = dynamic_cast<const ColorLayer*>(n);
    const bool window = (dynamic_cast<const Layer*>(n) && !colour) || (colour && colour->getOpacity() == 0);
    if (sized && !window) {
        const Size& c = n->getContentSize();
        const Rect r = t.applyToRect({0, 0, c.width, c.height});
        if (!any) box = r;
        else {
            const float x0 = std::min(box.minX(), r.minX()), y0 = std::min(box.minY(), r.minY());
            const float x1 = std::max(box.maxX(), r.maxX()), y1 = std::max(box.maxY(), r.maxY());
            box = Rect(x0, y0, x1 - x0, y1 - y0);
        }
        any = true;
    }
    for (const Node* c : n->getChildren()) addDrawnExtent(c, t, box, any);
}
}  // namespace

// The content is the container's declared size, grown by whatever its
// children draw outside it: a list whose declared height undercounts its
// rows (a last row placed below the container's origin) still scrolls all
// the way to that row instead of springing back short of it.
Rect ScrollView::contentExtent() const {
    if (!container_) return {};
    const Size& c = container_->getContentSize();
    Rect box(0, 0, c.width, c.height);
    bool any = true;
    for (const Node* n : container_->getChildren()) addDrawnExtent(n, AffineTransform::identity(), box, any);
    const float sx = container_->getScaleX(), sy = container_->getScaleY();
    return Rect(box.minX() * sx, box.minY() * sy, box.size.width * sx, box.size.height * sy);
}

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Rect e = contentExtent();
    // The right end showing / the top showing.
    const float x = viewSize_.width - e.maxX();
    const float y = viewSize_.height - e.maxY();
    return {std::min(x, -e.minX()), y};
}

Vec2 ScrollView::maxContainerOffset() const {
    if (!container_) return {};
    const Rect e = contentExtent();
    // The left end showing / the bottom showing; content shorter than the
    // view stays top-aligned.
    const float y = viewSize_.height - e.maxY();
    return {-e.minX(), std::max(y, -e.minY())};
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
    if (touch_) return;
    if (!decelerating_) {
        // At rest, yet outside the limits: the content moved or shrank under
        // the view (a row sliding in from afar widened the limits while a
        // drag let go, then came home), so the view springs back to it
        // rather than staying on an empty stretch.
        const Vec2 now = getContentOffset();
        if (!(clampOffset(now) == now)) startBounceBack();
        return;
    }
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
