// Scenes, layers (touch and device keys) and colour layers.
#pragma once
#include "eng/Node.h"
#include "eng/Touch.h"

namespace eng {

// The root of what the director runs. Window-sized, placed by its lower-left
// corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// The usual scene(): a new scene holding one layer made by T::create(), and
// `prepare` run on the layer before it is added. The scene is empty when the
// layer cannot be made.
template <class T, class Prepare>
Scene* sceneWith(Prepare&& prepare) {
    Scene* s = Scene::create();
    if (T* layer = T::create()) {
        prepare(layer);
        s->addChild(layer);
    }
    return s;
}
template <class T>
Scene* sceneWith() {
    return sceneWith<T>([](T*) {});
}

// A window-sized node that can receive touches and device keys. Placed by
// its lower-left corner (anchor not honoured) unless told otherwise.
// Registration with the dispatchers happens while the layer is running and
// touch (or keypad) is enabled.
class Layer : public Node, public StandardTouchReceiver, public TargetedTouchReceiver, public KeypadReceiver {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Targeted mode: touches one by one at `priority`, swallowing or not.
    // The default is standard mode (sets of touches, never swallowed).
    void setTargetedTouch(int priority, bool swallows);
    void setStandardTouch(int priority = 0);
    bool isTargetedTouch() const { return targeted_; }
    int getTouchPriority() const { return priority_; }

    virtual void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setAccelerometerEnabled(bool) {}  // no accelerometer on desktop

    void onEnter() override;
    void onExit() override;

protected:
    void registerTouch();
    void unregisterTouch();
    bool touchEnabled_ = false, keypadEnabled_ = false, targeted_ = false, swallows_ = false;
    int priority_ = 0;
    bool touchRegistered_ = false, keypadRegistered_ = false;
};

class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& c);  // window-sized
    static ColorLayer* create(const Color4B& c, float w, float h);
    bool init() override;
    bool init(const Color4B& c, float w, float h);
    void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t opacity) override;
};

}  // namespace eng
