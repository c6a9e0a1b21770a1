// Scene transitions. A transition is a scene that holds the outgoing and the
// incoming scene for its duration; pass it to Director::replaceScene. Touches
// are off while it runs. At the end the incoming scene becomes the running
// scene and the outgoing one is exited, cleaned up and released (destroyed
// unless someone else holds it).
#pragma once
#include "eng/Layer.h"

namespace eng {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);
    Scene* getIncoming() const { return in_; }
    Scene* getOutgoing() const { return out_; }
    float getDuration() const { return duration_; }
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    // Called by the director when the transition replaced `outgoing`.
    void setOutgoing(Scene* outgoing) { out_ = outgoing; }

protected:
    void finish();             // hands over to the incoming scene
    virtual void start() = 0;  // runs the transition's actions
    // True while the transition's own layers hide the whole window: the
    // scenes under them are not drawn.
    virtual bool coversWindow() const { return false; }
    Ref<Scene> in_, out_;
    float duration_ = 0.5f;
    bool finished_ = false;
    bool showOut_ = true, showIn_ = true;  // which scenes visit() draws
};

// First half: the old scene fades to the colour; second half: the colour
// fades away over the new scene.
class FadeTransition : public TransitionScene {
public:
    static FadeTransition* create(float duration, Scene* incoming, Color3B color = Color3B::white());

protected:
    void start() override;
    bool coversWindow() const override;
    Color3B color_;
    Node* veil_ = nullptr;  // a child of the transition
};

enum class Side { Left, Right, Top, Bottom };

// The new scene slides in from `from` over the old one.
class MoveInTransition : public TransitionScene {
public:
    static MoveInTransition* create(float duration, Scene* incoming, Side from);

protected:
    void start() override;
    Side side_ = Side::Right;
};

}  // namespace eng
