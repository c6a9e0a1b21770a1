// Shared by the drying, combing and cutting tests: the real art, the
// recording Java part, and touches through the dispatcher at the places a
// player would put a finger (given on the scene's background).
#pragma once
#include <string>
#include <vector>
#include "JavaTestSupport.h"
#include "core/GameManager.h"
#include "eng/Engine.h"

namespace tools_test {

using salon_test::endsWith;
using salon_test::pictureOf;
using salon_test::shows;

template <class S>
class ToolsTest : public salon_test::JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(startJava());
        GameManager::sharedGameManager()->selectedCharacter = princessNumber;
        eng::Director::instance()->runWithScene(S::scene());
        frames(1);
        scene = dynamic_cast<S*>(eng::Director::instance()->getRunningScene()->getChildren().front());
        ASSERT_NE(scene, nullptr);
    }

    float W() const { return scene->background->getContentSize().width; }
    float H() const { return scene->background->getContentSize().height; }
    // A point on the background (fractions of W and H) in window points.
    eng::Vec2 at(float fx, float fy) const { return world(eng::Vec2(fx * W(), fy * H())); }
    eng::Vec2 world(eng::Vec2 onBackground) const { return scene->background->convertToWorldSpace(onBackground); }
    static eng::Vec2 centreOf(const eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

    void down(eng::Vec2 p) { eng::Platform::touchDown(p); }
    void move(eng::Vec2 p, int times = 1) {
        for (int i = 0; i < times; ++i) eng::Platform::touchMove(p);
    }
    void up(eng::Vec2 p) { eng::Platform::touchUp(p); }

    eng::Node* runningLayer() const {
        eng::Scene* s = eng::Director::instance()->getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }

    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& c : java.calls())
            if (c.rfind("AdsHandler.GASendEvent(", 0) == 0) out.push_back(c);
        return out;
    }
    static std::string event(const std::string& label) {
        return "AdsHandler.GASendEvent(\"Gameplay\", \"Button Clicked\", \"" + label + "\")";
    }
    size_t eventCount(const std::string& label) const {
        size_t n = 0;
        for (auto& e : events()) n += e == event(label);
        return n;
    }
    size_t effectCount(const std::string& path) const {
        size_t n = 0;
        for (auto& e : eng::Audio::instance()->effectHistory()) n += e == path;
        return n;
    }

    int princessNumber = 1;  // set in the constructor to open another princess
    S* scene = nullptr;
};

}  // namespace tools_test
