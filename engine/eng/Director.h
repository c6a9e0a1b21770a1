// The director: frame size, content scale factor, the running scene, the
// main-loop step, pause/resume/end. The application object with its three
// hooks.
#pragma once
#include <functional>
#include <vector>
#include "eng/Object.h"
#include "eng/Types.h"

namespace eng {

class ActionManager;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* instance();

    // The frame (window or surface) size in pixels. No design resolution:
    // the window size in points equals the frame size. A new frame size drops
    // a fitted design size (below).
    void setFrameSize(float w, float h);
    Size getFrameSize() const { return frame_; }
    Size getWinSize() const { return frame_; }
    Size getVisibleSize() const { return frame_; }

    // points = pixels / factor for textures decoded from image files.
    void setContentScaleFactor(float f);
    float getContentScaleFactor() const { return scaleFactor_; }

    // The design screen fitted whole into the frame: the content scale factor
    // becomes the larger of design / frame over the two axes, so a picture
    // made for the design screen is as large as fits, and the design box
    // (that picture's rectangle, centred in the window) is where layout made
    // for the design screen lands. What lies around the box is margin.
    void fitDesignSize(const Size& design);
    // Without a fitted design size the whole window is the design box.
    const Size& getDesignSize() const { return design_; }
    Rect getDesignBox() const;
    // A point of the design screen (origin lower left, y up) in window points.
    Vec2 designToWindow(Vec2 designPoint) const;
    // The colour each frame is cleared to (black by default).
    void setClearColor(const Color4B& c) { clear_ = c; }
    const Color4B& getClearColor() const { return clear_; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }

    // Scenes. runWithScene starts the first scene at once; replaceScene
    // swaps at the start of the next frame (a TransitionScene animates it).
    // The old scene is exited, cleaned up and released.
    void runWithScene(Scene* s);
    void replaceScene(Scene* s);
    Scene* getRunningScene() const { return running_; }
    // A replacement has been asked for and starts with the next frame.
    bool isReplacing() const { return static_cast<bool>(next_); }
    bool isSendCleanupToScene() const { return true; }
    // For transitions at their end: makes `s` the running scene without any
    // lifecycle calls (the transition has made them).
    void takeOverScene(Scene* s);
    // A scene has left the stage (replaced, or a transition handed over):
    // the texture cache lets go of what nobody uses any more.
    void sceneLeft();

    // Paused: the scheduler (updates, timers, actions) does not tick; frames
    // are still drawn.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Ends the director: the host's loop stops after the current frame.
    void end();
    bool isEnded() const { return ended_; }

    // A node visited every frame after the running scene (house banners).
    void setNotificationNode(Node* n);
    Node* getNotificationNode() const { return notificationNode_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actions_; }

    // Functions run at the start of every frame before the scheduler, on the
    // main thread (HTTP responses, Java reports, audio bookkeeping).
    // Returns an id for removeFrameHook.
    int addFrameHook(std::function<void(float dt)> fn);
    void removeFrameHook(int id);

    // One frame: pending scene swap, frame hooks, scheduler (unless paused),
    // draw into the renderer (if any), autorelease pool drain.
    void mainLoopStep(float dt);
    // Draws the running scene and the notification node again, with no
    // time passing (checks that compare frames drawn differently).
    void drawFrame();
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }
    unsigned long getTotalFrames() const { return frames_; }
    double getTotalTime() const { return totalTime_; }  // sum of dt

    // Drops every scene, the notification node, scheduled calls and actions,
    // and clears the ended and paused flags: a fresh director for tests.
    void reset();

private:
    Director();
    void setNextScene();
    Size frame_;
    Size design_;
    Color4B clear_{0, 0, 0, 255};
    float scaleFactor_ = 1;
    double interval_ = 1.0 / 60;
    bool stats_ = false, depthTest_ = false, paused_ = false, ended_ = false;
    Ref<Scene> running_, next_;
    Ref<Node> notificationNode_;
    Scheduler* scheduler_;
    ActionManager* actions_;
    Renderer* renderer_ = nullptr;
    unsigned long frames_ = 0;
    double totalTime_ = 0;
    struct Hook {
        int id;
        std::function<void(float)> fn;
    };
    std::vector<Hook> hooks_;
    int nextHook_ = 1;
    int hookDepth_ = 0;
    void runFrameHooks(float dt);
};

// The application object; the game derives from it. Creating it makes it
// the instance; run() calls applicationDidFinishLaunching.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    int run();

private:
    static Application* instance_;
};

}  // namespace eng
