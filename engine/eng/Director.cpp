// The director and the application object.
#include "eng/Director.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include "eng/Action.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/Thread.h"
#include "eng/Renderer.h"
#include "eng/Scheduler.h"
#include "eng/Texture.h"
#include "eng/Transition.h"

namespace eng {

Director* Director::instance() {
    // Never destroyed: nodes released by static destructors still reach
    // the scheduler and the action manager through it.
    static Director* d = new Director();
    return d;
}

Director::Director() : scheduler_(new Scheduler()), actions_(new ActionManager()) {
    // The action manager takes the scheduler's first slot; a null target
    // marks it as the engine's own, kept by unscheduleAll().
    ActionManager* am = actions_;
    scheduler_->scheduleUpdate(nullptr, INT_MIN, [am](float dt) { am->update(dt); });
}

void Director::setFrameSize(float w, float h) {
    if (!(w > 0) || !(h > 0)) {
        log("Director: ignored frame size %gx%g", w, h);
        return;
    }
    frame_ = {w, h};
    // A fit belongs to the frame it was made for.
    design_ = Size();
}

void Director::setContentScaleFactor(float f) {
    // A zero, negative or non-finite factor would give textures an infinite
    // or negative size; keep the previous one.
    if (!std::isfinite(f) || f <= 0) {
        log("Director: ignored content scale factor %g", f);
        return;
    }
    scaleFactor_ = f;
}

void Director::fitDesignSize(const Size& design) {
    if (!(design.width > 0) || !(design.height > 0) || !(frame_.width > 0) || !(frame_.height > 0)) {
        log("Director: cannot fit a design size of %gx%g into a frame of %gx%g", design.width, design.height,
            frame_.width, frame_.height);
        return;
    }
    design_ = design;
    setContentScaleFactor(std::max(design.width / frame_.width, design.height / frame_.height));
}

Rect Director::getDesignBox() const {
    if (!(design_.width > 0) || !(design_.height > 0)) return Rect(0, 0, frame_.width, frame_.height);
    const float w = design_.width / scaleFactor_, h = design_.height / scaleFactor_;
    return Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

Vec2 Director::designToWindow(Vec2 p) const {
    const Rect box = getDesignBox();
    const Size d = design_.width > 0 && design_.height > 0 ? design_ : frame_;
    return Vec2(box.origin.x + p.x * box.size.width / d.width, box.origin.y + p.y * box.size.height / d.height);
}

void Director::runWithScene(Scene* s) {
    if (!ENG_ON_MAIN_THREAD("Director::runWithScene")) return;
    if (!s) {
        log("Director::runWithScene: no scene");
        return;
    }
    if (running_) {
        log("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(s);
        return;
    }
    next_ = s;
    setNextScene();
}

void Director::replaceScene(Scene* s) {
    if (!ENG_ON_MAIN_THREAD("Director::replaceScene")) return;
    if (!s) {
        log("Director::replaceScene: no scene");
        return;
    }
    if (!running_) {
        runWithScene(s);
        return;
    }
    next_ = s;
}

void Director::setNextScene() {
    Ref<Scene> old = running_;
    Ref<Scene> incoming = next_;
    next_ = nullptr;
    if (!incoming || incoming == old) return;
    if (auto* t = dynamic_cast<TransitionScene*>(incoming.get())) {
        // The old scene keeps running under the transition until it ends.
        t->setOutgoing(old);
        running_ = incoming;
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    running_ = incoming;
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    old = nullptr;  // destroyed here unless someone else holds it
    sceneLeft();
}

void Director::sceneLeft() {
    // What the scene that left used and the new one does not goes with it.
    TextureCache::instance()->removeUnusedTextures();
}

void Director::takeOverScene(Scene* s) { running_ = s; }

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::end() { ended_ = true; }

void Director::setNotificationNode(Node* n) {
    if (n == notificationNode_.get()) return;
    Ref<Node> old = notificationNode_;
    notificationNode_ = n;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    // Running, so that its actions and scheduled calls tick.
    if (n) {
        n->onEnter();
        n->onEnterTransitionDidFinish();
    }
}

int Director::addFrameHook(std::function<void(float)> fn) {
    int id = nextHook_++;
    hooks_.push_back({id, std::move(fn)});
    return id;
}

void Director::removeFrameHook(int id) {
    for (auto& h : hooks_) {
        if (h.id == id) {
            // Cleared now, erased after the hooks of the frame have run.
            h.id = 0;
            if (hookDepth_ == 0) {
                hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& x) { return x.id == 0; }),
                             hooks_.end());
            }
            return;
        }
    }
}

void Director::runFrameHooks(float dt) {
    ++hookDepth_;
    // Indexing (not iterators): a hook may add hooks. Those added now run
    // from the next frame on. The function is moved out while it runs, so
    // the vector may grow under it.
    size_t n = hooks_.size();
    for (size_t i = 0; i < n && i < hooks_.size(); ++i) {
        if (hooks_[i].id == 0) continue;
        int id = hooks_[i].id;
        std::function<void(float)> fn = std::move(hooks_[i].fn);
        fn(dt);
        // Put it back unless the hook removed itself meanwhile.
        for (size_t j = i; j < hooks_.size(); ++j) {
            if (hooks_[j].id == id) {
                hooks_[j].fn = std::move(fn);
                break;
            }
        }
    }
    if (--hookDepth_ == 0)
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& x) { return x.id == 0; }),
                     hooks_.end());
}

void Director::mainLoopStep(float dt) {
    if (next_) setNextScene();
    runFrameHooks(dt);
    ++frames_;
    totalTime_ += dt;
    if (!paused_) scheduler_->update(dt);
    drawFrame();
    AutoreleasePool::instance().drain();
}

void Director::drawFrame() {
    if (!renderer_) return;
    renderer_->beginFrame(clear_);
    const AffineTransform id = AffineTransform::identity();
    if (running_) running_->visit(*renderer_, id, 255);
    if (notificationNode_) notificationNode_->visit(*renderer_, id, 255);
    renderer_->endFrame();
}

void Director::reset() {
    next_ = nullptr;
    if (Ref<Scene> s = running_) {
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        running_ = nullptr;
    }
    setNotificationNode(nullptr);
    actions_->removeAllActions();
    scheduler_->unscheduleAll();
    paused_ = ended_ = false;
    frames_ = 0;
    totalTime_ = 0;
    AutoreleasePool::instance().drain();
}

// --- application ---------------------------------------------------------

Application* Application::instance_ = nullptr;

Application::Application() { instance_ = this; }

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::instance() { return instance_; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace eng
