// The game launched as on a phone (real art, real settings store, the
// desktop Java part recording), with helpers to find the main menu's pieces
// and tap them where a player would.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "JavaTestSupport.h"
#include "core/GameManager.h"
#include "eng/Engine.h"
#include "menus/MainMenuScene.h"

extern "C" void Java_org_salonengine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h);

namespace menus_test {

constexpr double kDay = 86400;

inline std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

inline std::string event(const char* category, const char* action, const char* label) {
    return "AdsHandler.GASendEvent(" + quoted(category) + ", " + quoted(action) + ", " + quoted(label) + ")";
}

class MenusTest : public salon_test::JavaTest {
protected:
    // Java settings text for the recording Java part (reachability and so on).
    void startWith(const std::string& javaSettings = "") { ASSERT_TRUE(startJava(javaSettings)); }

    // The launch the Java glue makes on a phone: the main menu comes first.
    MainMenuScene* launch() {
        Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, width, height);
        frames(1);
        return menu();
    }

    // A main menu built anew, as the end scene leads back to it.
    MainMenuScene* reopen() {
        eng::Director::instance()->replaceScene(MainMenuScene::scene());
        frames(1);
        return menu();
    }

    MainMenuScene* menu() const {
        eng::Scene* running = eng::Director::instance()->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<MainMenuScene*>(running->getChildren().front());
    }

    template <class T>
    static std::vector<T*> childrenOf(const eng::Node* parent) {
        std::vector<T*> out;
        if (!parent) return out;
        for (eng::Node* n : parent->getChildren())
            if (T* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }

    static eng::Vec2 centreOf(const eng::Node* n) {
        eng::Size s = n->getContentSize();
        return n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(const eng::Node* n) { eng::Platform::tap(centreOf(n)); }
    // Where a node is drawn, in window points.
    static eng::Rect worldBoundsOf(const eng::Node* n) {
        const eng::Size s = n->getContentSize();
        const eng::Vec2 a = n->convertToWorldSpace(eng::Vec2(0, 0)),
                        b = n->convertToWorldSpace(eng::Vec2(s.width, s.height));
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }

    bool menuEnabled() const {
        eng::Menu* m = GameManager::sharedGameManager()->mainMenu;
        return m && m->isEnabled();
    }

    std::vector<std::string> callsStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& c : java.calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    std::vector<std::string> events() const { return callsStarting("AdsHandler.GASendEvent("); }
    size_t reminders() const { return callsStarting("AdsHandler.NN_setupLocalNotifications(").size(); }
};

}  // namespace menus_test
