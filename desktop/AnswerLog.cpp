#include "desktop/AnswerLog.h"
#include <climits>
#include <cstdio>
#include "eng/Engine.h"

namespace desktop {

namespace {

std::FILE* out = nullptr;
std::chrono::steady_clock::time_point start;

double now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); }

// Asked first of every touch and claims it without swallowing, so it hears
// the touch end too while the game sees every touch as before.
struct Watcher : eng::TargetedTouchReceiver {
    bool onTouchBegan(eng::Touch* t) override {
        if (out) std::fprintf(out, "%.2f touch %.1f %.1f\n", now(), t->getLocation().x, t->getLocation().y);
        return true;
    }
    void onTouchMoved(eng::Touch* t) override {
        if (out) std::fprintf(out, "%.2f move %.1f %.1f\n", now(), t->getLocation().x, t->getLocation().y);
    }
    void onTouchEnded(eng::Touch* t) override {
        if (out) std::fprintf(out, "%.2f release %.1f %.1f\n", now(), t->getLocation().x, t->getLocation().y);
    }
};
Watcher watcher;

}  // namespace

bool startAnswerLog(const std::string& file, std::chrono::steady_clock::time_point origin) {
    start = origin;
    out = std::fopen(file.c_str(), "w");
    if (!out) {
        eng::log("host: cannot write the answer log \"%s\"", file.c_str());
        return false;
    }
    std::setvbuf(out, nullptr, _IOLBF, 0);
    eng::Audio::instance()->setEffectObserver([](const std::string& path) {
        if (!out) return;
        if (path.empty()) std::fprintf(out, "%.2f audio-open\n", now());
        else std::fprintf(out, "%.2f effect %s\n", now(), path.c_str());
    });
    // From the mixing thread: one whole line per call, which stdio keeps whole.
    eng::Audio::instance()->setMixObserver([](const std::string& file) {
        if (out) std::fprintf(out, "%.2f mixed %s\n", now(), file.c_str());
    });
    eng::TouchDispatcher::instance()->addTargetedReceiver(&watcher, INT_MIN, false);
    return true;
}

void stopAnswerLog() {
    if (!out) return;
    eng::TouchDispatcher::instance()->removeReceiver(&watcher);
    eng::Audio::instance()->setEffectObserver(nullptr);
    // Taken under the mixing thread's lock: no line is being written after.
    eng::Audio::instance()->setMixObserver(nullptr);
    std::fclose(out);
    out = nullptr;
}

namespace {

// The coach of the running scene: a child of the scene or of its layer.
eng::Coach* findCoach(eng::Node* n, int depth) {
    if (!n) return nullptr;
    if (auto* c = dynamic_cast<eng::Coach*>(n)) return c;
    if (depth == 0) return nullptr;
    for (eng::Node* child : n->getChildren())
        if (eng::Coach* c = findCoach(child, depth - 1)) return c;
    return nullptr;
}

eng::Scene* lastScene = nullptr;
bool handShown = false;

}  // namespace

void answerLogFrame() {
    if (!out) return;
    const double t = now();
    std::fprintf(out, "%.2f frame\n", t);
    eng::Scene* scene = eng::Director::instance()->getRunningScene();
    if (scene != lastScene) {
        lastScene = scene;
        handShown = false;
        std::fprintf(out, "%.2f scene\n", t);
    }
    eng::Coach* coach = findCoach(scene, 2);
    const bool shown = coach && coach->isShowing();
    if (shown != handShown) {
        handShown = shown;
        std::fprintf(out, "%.2f %s\n", t, shown ? "hand-shown" : "hand-gone");
    }
}

}  // namespace desktop
