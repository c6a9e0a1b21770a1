// A clipped, draggable view onto a larger container. Children added to the
// scroll view go into its container. The content size is the container's.
// Offsets are the container's position: in a vertical list the minimum
// offset's y = viewHeight - contentHeight (the top row showing), maximum 0
// (the bottom showing). The content is the container's size grown by what
// its children draw beyond it, so nothing placed outside the declared size
// is out of reach; a view left resting outside its limits (its content
// moved or shrank) springs back to them. Content shorter than the view
// stays top-aligned (min = max = that y); content narrower than the view
// stays left-aligned.
// Touches: a targeted receiver at kScrollViewPriority that does not swallow,
// so menus inside still get taps; once a touch moves more than a few points
// inside the view the scroll view starts dragging and cancels the touch for
// the menus (no accidental activation). Touches outside the view rect are
// ignored, and items clipped out of the view are not hit (Menu tests that).
#pragma once
#include "eng/Layer.h"

namespace eng {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
public:
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init(const Size& viewSize, Node* container);

    void setViewSize(const Size& s);
    const Size& getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }
    void setContentSize(const Size& s) override;  // sizes the container
    // getContentSize() then reports the container's size too.
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool c) { clipping_ = c; }
    bool isClippingToBounds() const { return clipping_; }

    void setContentOffset(Vec2 offset, bool animated = false);  // clamped unless bounceable and dragging
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return dragging_; }
    // The view rectangle in world (window) coordinates.
    Rect viewRectInWorld() const;

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;

    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;
    void update(float dt) override;  // deceleration and bounce back
    void visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

private:
    Vec2 clampOffset(Vec2 o) const;
    Rect contentExtent() const;  // in the scroll view's space, container at (0, 0)
    void moveContainer(Vec2 p);
    void startBounceBack();
    void stopMotion();

    Size viewSize_;
    Ref<Node> container_;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true, clipping_ = true, dragging_ = false, touchMoved_ = false;
    Touch* touch_ = nullptr;
    Vec2 lastPoint_, velocity_;
    Vec2 startPoint_;
    double lastMoveTime_ = 0;
    bool decelerating_ = false;
    // an animated offset change: from -> to over animDuration_
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animTime_ = 0, animDuration_ = 0;
};

}  // namespace eng
