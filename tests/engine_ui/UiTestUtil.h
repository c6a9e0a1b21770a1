// Helpers for the interactive-node tests: a renderer that records what is
// drawn, PNG fixtures written on the fly, and a scene to put nodes in.
#pragma once
#include <string>
#include <vector>

#include "TestSupport.h"

namespace ui_test {

struct DrawCall {
    eng::Texture* texture;
    std::vector<eng::Vertex> vertices;
    eng::Blend blend;
};

class RecordingRenderer : public eng::Renderer {
public:
    void beginFrame(eng::Color4B) override {
        calls.clear();
        clips.clear();
    }
    void drawTriangles(eng::Texture* t, const eng::Vertex* v, int n, eng::Blend b) override {
        calls.push_back({t, std::vector<eng::Vertex>(v, v + n), b});
    }
    void pushClip(const eng::Rect& r) override {
        clips.push_back(r);
        ++depth;
    }
    void popClip() override { --depth; }
    void endFrame() override {}
    bool saveFrame(const std::string&) override { return false; }
    void resetGraphicsState() override {}
    std::vector<DrawCall> calls;
    std::vector<eng::Rect> clips;
    int depth = 0;
};

// A w x h PNG of one colour; returns its absolute path.
inline std::string writePng(const std::string& dir, const std::string& name, int w, int h, eng::Color4B c) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    eng::Image img;
    EXPECT_TRUE(img.initWithRGBA(w, h, px.data()));
    std::string path = dir + name;
    EXPECT_TRUE(img.saveToFile(path, false));
    return path;
}

inline void writeFile(const std::string& path, const std::string& text) {
    EXPECT_TRUE(eng::Files::instance()->writeFile(path, text.data(), text.size()));
}

// A running scene to add nodes to.
inline eng::Scene* runScene() {
    eng::Scene* s = eng::Scene::create();
    eng::Director::instance()->runWithScene(s);
    return s;
}

}  // namespace ui_test
