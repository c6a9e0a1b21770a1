// A headless scene with the recording Java part, the content scale the game
// sets for the window, fixed draws for the gate's question, and taps on the
// panels' keys where a finger would land.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "JavaTestSupport.h"
#include "gate/GrownUpGuard.h"
#include "gate/VeltoParentalGateX.h"
#include "gate/VeltoPrivacyPolicyX.h"

namespace gate_test {

inline std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

inline std::string openURL(const std::string& url) { return "EngineActivity.openURL(" + quoted(url) + ")"; }

inline std::string gateEvent(const char* label) {
    return "AdsHandler.GASendEvent(\"UI Navigation\", \"Adult Verification Popup\", " + quoted(label) + ")";
}

// The owner of a panel: records its callbacks in the order they come.
class Recorder : public eng::Object {
public:
    void verified(eng::Object*) { calls.push_back("verified"); }
    void closed(eng::Object*) { calls.push_back("closed"); }
    std::vector<std::string> calls;
};

class GateTest : public salon_test::JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(startJava(javaSettings()));
        eng::Director::instance()->setContentScaleFactor(1024.0f / static_cast<float>(height));
        if (!runsOwnScene) return;
        scene = eng::Scene::create();
        eng::Director::instance()->runWithScene(scene);
        frames(1);
    }
    virtual std::string javaSettings() const { return ""; }
    void TearDown() override {
        VeltoParentalGateX::setRandomSource(nullptr);
        GrownUpGuard::setOn(false);
        JavaTest::TearDown();
    }

    // Every question's three draws from now on: operation, first number, second number.
    void draws(uint32_t op, uint32_t a, uint32_t b) {
        auto next = std::make_shared<size_t>(0);
        VeltoParentalGateX::setRandomSource(
            [next, values = std::vector<uint32_t>{op, a, b}] { return values[(*next)++ % values.size()]; });
    }
    // A question whose answer is the given sum or difference (a, b as shown).
    void question(int op, int a, int b) {
        draws(static_cast<uint32_t>(op), static_cast<uint32_t>(a - 1), static_cast<uint32_t>(b - 1));
    }

    // Opens a gate in the scene and lets it settle after its drop-in.
    VeltoParentalGateX* openGate(Recorder* owner) {
        VeltoParentalGateX* gate = owner ? VeltoParentalGateX::create(owner, eng::handler(&Recorder::verified),
                                                                      eng::handler(&Recorder::closed))
                                         : VeltoParentalGateX::create();
        if (!gate) return nullptr;
        scene->addChild(gate);
        seconds(1.6f);
        return gate;
    }

    static eng::Vec2 centreOf(const eng::Node* n) {
        eng::Size s = n->getContentSize();
        return n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    static eng::Rect worldRect(const eng::Node* n) {
        eng::Size s = n->getContentSize();
        eng::Vec2 a = n->convertToWorldSpace(eng::Vec2(0, 0)), b = n->convertToWorldSpace(eng::Vec2(s.width, s.height));
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    static bool inside(const eng::Rect& inner, const eng::Rect& outer) {
        return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
               inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
    }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }
    void tapNode(const eng::Node* n) { tap(centreOf(n).x, centreOf(n).y); }

    static eng::MenuItem* key(VeltoParentalGateX* gate, int digit) {
        return gate->keypadItems->at<eng::MenuItem>(static_cast<size_t>(digit));
    }
    void type(VeltoParentalGateX* gate, const std::vector<int>& digits) {
        for (int d : digits) tapNode(key(gate, d));
    }

    std::vector<std::string> callsStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& c : java.calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    std::vector<std::string> gateEvents() const {
        return callsStarting("AdsHandler.GASendEvent(\"UI Navigation\", \"Adult Verification Popup\"");
    }
    std::vector<std::string> links() const { return callsStarting("EngineActivity.openURL("); }

    template <class T>
    static std::vector<T*> childrenOf(const eng::Node* parent) {
        std::vector<T*> out;
        if (!parent) return out;
        for (eng::Node* n : parent->getChildren())
            if (T* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }

    eng::Scene* scene = nullptr;
    bool runsOwnScene = true;  // false: the test launches the game instead
};

}  // namespace gate_test
