// A bare director for engine-core tests: no platform, a 768 x 1024 frame,
// frames of exactly 1/60 s, and a renderer that records what was drawn.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "eng/Engine.h"

namespace core_test {

// Records the order in which nodes draw (through Named nodes) and counts frames.
struct RecordingRenderer : eng::Renderer {
    std::vector<std::string> drawn;
    int frames = 0, quads = 0;
    void beginFrame(eng::Color4B) override {
        ++frames;
        drawn.clear();
    }
    void drawTriangles(eng::Texture*, const eng::Vertex*, int count, eng::Blend) override { quads += count / 6; }
    void pushClip(const eng::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    bool saveFrame(const std::string&) override { return false; }
    void resetGraphicsState() override {}
};

// A node that writes its name into the renderer's record when it draws and
// reports its destruction.
class Named : public eng::Node {
public:
    static Named* make(const std::string& n, bool* destroyed = nullptr) {
        auto* p = new Named();
        p->setName(n);
        p->destroyed_ = destroyed;
        p->autorelease();
        return p;
    }
    ~Named() override {
        if (destroyed_) *destroyed_ = true;
    }
    void draw(eng::Renderer& r, const eng::AffineTransform&, uint8_t) override {
        if (auto* rec = dynamic_cast<RecordingRenderer*>(&r)) rec->drawn.push_back(getName());
    }

private:
    bool* destroyed_ = nullptr;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        d = eng::Director::instance();
        d->setFrameSize(768, 1024);
        d->setContentScaleFactor(1);
    }
    void TearDown() override {
        d->reset();
        d->setRenderer(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) d->mainLoopStep(1.0f / 60);
    }
    // A running scene to put nodes in.
    eng::Scene* stage() {
        if (!d->getRunningScene()) d->runWithScene(eng::Scene::create());
        return d->getRunningScene();
    }
    eng::Director* d = nullptr;
};

}  // namespace core_test
