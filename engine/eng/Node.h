// The scene-graph node: geometry, children, lifecycle, actions, scheduling.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "eng/Object.h"
#include "eng/Types.h"

namespace eng {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Object {
public:
    static constexpr int kNoTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // -- geometry --------------------------------------------------------
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised anchor (0..1 of the content size). Sprites, menu items and
    // layers default to (0.5, 0.5) (layers still placed by their lower-left
    // corner, so they scale about their centre); plain nodes and scenes to (0, 0).
    virtual void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    // When false (the default for layers and scenes) the node is placed by
    // its lower-left corner, whatever its anchor; rotation and scale still
    // pivot on the anchor.
    void setAnchorHonoured(bool on);
    bool isAnchorHonoured() const { return anchorHonoured_; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    float getScale() const { return scaleX_; }  // x scale when they differ
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // Colour tint and opacity. Plain nodes only store them; sprites, labels
    // and colour layers draw with them. With cascading on, a node's opacity
    // multiplies into its children's (off by default).
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacity() const { return cascadeOpacity_; }

    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }

    // -- children --------------------------------------------------------
    // Children draw by z-order, then by order of addition. A node that
    // already has a parent is not added again (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    // The layer detach operation: asks the parent to remove this node.
    virtual void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;  // direct children only
    // In draw order (z, then arrival).
    const std::vector<Node*>& getChildren() const {
        sortChildrenIfNeeded();
        return children_;
    }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);  // reorders within the parent
    unsigned getOrderOfArrival() const { return arrival_; }
    // Children sorted by (z, arrival); what draw order and touch order use.
    std::vector<Node*> sortedChildren() const;
    // Where the node falls in its tree's drawing: keys of nodes under the same
    // root compare as their drawing does, a greater key drawn later (on top).
    struct DrawOrderKey {
        const Node* root = nullptr;
        // (z, arrival) of each step from the root down, then (0, 0) for the
        // node itself, which draws after its negative-z children only.
        std::vector<std::pair<int, unsigned>> path;
    };
    DrawOrderKey drawOrderKey() const;
    Scene* getScene() const;  // the scene this node is in, if any

    // -- lifecycle -------------------------------------------------------
    virtual void onEnter();  // entered a running scene
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled calls of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // -- actions ---------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // -- scheduling ------------------------------------------------------
    // Actions and scheduled calls are paused while the node is not running,
    // and resume in onEnter.
    void scheduleUpdate();  // calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0,
                  unsigned repeat = 0xffffffffu, float delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // -- transforms ------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpaceAR(Vec2 world) const;  // relative to the anchor point
    Vec2 convertTouchToNodeSpace(const Touch* t) const;
    // The content rectangle in the parent's space (axis-aligned bounds of
    // the transformed rectangle under scale and rotation).
    Rect boundingBox() const;

    // -- drawing ---------------------------------------------------------
    // visit: children below z 0, draw(), the rest; skipped when invisible.
    // parentOpacity is the cascaded opacity (255 unless cascading).
    virtual void visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    virtual void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity);

protected:
    void setOrderOfArrival(unsigned a) { arrival_ = a; }
    void sortChildrenIfNeeded() const;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    bool anchorHonoured_ = true;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    int tag_ = kNoTag;
    std::string name_;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    Node* parent_ = nullptr;               // not retained
    mutable std::vector<Node*> children_;  // retained
    mutable bool childrenDirty_ = false;
    bool running_ = false;

private:
    // The sine and cosine of the last rotation seen, so an unchanged
    // rotation costs no trigonometry per frame.
    mutable float trigFor_ = 0, sin_ = 0, cos_ = 1;
};

}  // namespace eng
