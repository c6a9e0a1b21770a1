// Touches and their dispatch. Standard receivers get every touch (as a set)
// and never swallow. Targeted receivers get touches one by one in priority
// order (lower number first; menus at kMenuPriority), claim a touch by
// returning true from onTouchBegan, and when they swallow, a claimed touch
// reaches nobody after them. Standard receivers come after all targeted ones
// and get the touches nobody swallowed. Among equal priorities the receiver
// registered last is asked first: it usually belongs to what is drawn on top
// (a layer registers before its children, a pop-up after the scene under it).
#pragma once
#include <vector>
#include "eng/Types.h"

namespace eng {

class Node;

class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }  // window points, y up
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;

class StandardTouchReceiver {
public:
    virtual ~StandardTouchReceiver() = default;
    virtual void onTouchesBegan(const TouchSet&) {}
    virtual void onTouchesMoved(const TouchSet&) {}
    virtual void onTouchesEnded(const TouchSet&) {}
    virtual void onTouchesCancelled(const TouchSet&) {}
};

class TargetedTouchReceiver {
public:
    virtual ~TargetedTouchReceiver() = default;
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

class TouchDispatcher {
public:
    static constexpr int kMenuPriority = -128;
    static constexpr int kScrollViewPriority = -129;  // ahead of the menus inside it

    static TouchDispatcher* instance();

    // Receivers are not retained; they unregister themselves (layers do so
    // in onExit). Adding or removing during a dispatch takes effect after it.
    void addStandardReceiver(StandardTouchReceiver* r, int priority = 0);
    void addTargetedReceiver(TargetedTouchReceiver* r, int priority, bool swallows);
    void removeReceiver(const void* r);
    void removeAllReceivers();
    void setPriority(const void* r, int priority);

    // Off during scene transitions: touches are then dropped (and touches
    // in progress are cancelled).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // A targeted receiver that takes over a claimed touch (a scroll view that
    // starts dragging) cancels it for every other claimer.
    void cancelTouchForOthers(Touch* t, const void* keeper);

    // Fed by the backend (window points, y up). id identifies a finger.
    void touchBegan(int id, Vec2 p);
    void touchMoved(int id, Vec2 p);
    void touchEnded(int id, Vec2 p);
    void touchCancelled(int id);
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches);

    struct Impl;
    TouchDispatcher();
    ~TouchDispatcher();

private:
    Impl* impl_;
    bool enabled_ = true;
};

// Device keys (back, menu) go to every keypad-enabled layer of the running
// scene, in the order they were enabled, unless an open overlay takes them
// alone: then only the one drawn on top of those gets them, so the back key
// closes what the player sees before anything under it reacts. While a scene
// transition runs, keys are dropped, as touches are: both scenes are live then.
class KeypadReceiver {
public:
    virtual ~KeypadReceiver() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // True for an overlay that must answer the keys before what lies under it.
    virtual bool takesKeysAlone() const { return false; }
};

class KeypadDispatcher {
public:
    static KeypadDispatcher* instance();
    void addReceiver(KeypadReceiver* r);
    void removeReceiver(KeypadReceiver* r);
    void removeAllReceivers();
    void dispatchBack();
    void dispatchMenu();

private:
    void dispatch(void (KeypadReceiver::*key)());
    std::vector<KeypadReceiver*> receivers_;
    std::vector<KeypadReceiver*> pendingRemoval_;
    bool dispatching_ = false;
};

}  // namespace eng
