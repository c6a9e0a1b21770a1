// Shared by the styling, decoration and end-scene tests: the real art, the
// recording Java part, the catalogue, and taps through the dispatcher on
// the scenes' buttons and the real pickers.
#pragma once
#include <string>
#include <vector>
#include "JavaTestSupport.h"
#include "catalogue/BaseItem.h"
#include "catalogue/Crown.h"
#include "catalogue/GridLayer.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "catalogue/Necklace.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "eng/Engine.h"

namespace look_test {

using salon_test::endsWith;
using salon_test::pictureOf;
using salon_test::shows;

// Children of n showing a picture whose path contains `part`.
inline std::vector<eng::Node*> childrenShowing(const eng::Node* n, const std::string& part) {
    std::vector<eng::Node*> out;
    for (eng::Node* c : n->getChildren())
        if (pictureOf(c).find(part) != std::string::npos) out.push_back(c);
    return out;
}

class LookTest : public salon_test::JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(startJava());
        gm = GameManager::sharedGameManager();
    }

    template <class T>
    T* item(eng::Array* list, int number) {
        return list->at<T>(size_t(number - 1));
    }
    Hair* style(int n) { return item<Hair>(gm->hairStyles, n); }
    HairColor* color(int n) { return item<HairColor>(gm->hairColors, n); }
    Crown* crownItem(int n) { return item<Crown>(gm->crowns, n); }
    Necklace* necklaceItem(int n) { return item<Necklace>(gm->necklaces, n); }

    // Builds the scene through its scene() and lets one frame pass.
    template <class S>
    S* open() {
        eng::Director* d = eng::Director::instance();
        eng::Scene* s = S::scene();
        if (d->getRunningScene()) d->replaceScene(s);
        else d->runWithScene(s);
        frames(1);
        return dynamic_cast<S*>(runningLayer());
    }
    eng::Node* runningLayer() const {
        eng::Scene* s = eng::Director::instance()->getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }

    static eng::Vec2 centreOf(const eng::Node* n) {
        eng::Size s = n->getContentSize();
        return n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    void tapAt(eng::Vec2 p) {
        eng::Platform::tap(p);
        frames(1);
    }
    void tapNode(const eng::Node* n) { tapAt(centreOf(n)); }

    // Taps a scene button and waits for its picker to drop in.
    GridLayer* openPicker(const eng::Node* button, const eng::Ref<GridLayer>& picker) {
        tapNode(button);
        seconds(0.6f);
        return picker.get();
    }
    // Taps the cell of the item numbered n (rows of three from the top).
    void pick(GridLayer* grid, int n) {
        ASSERT_NE(grid, nullptr);
        tapNode(grid->cells->at<eng::Node>(size_t(n - 1)));
    }

    // Analytics events since the last java.mark(), as recorded.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& c : java.calls())
            if (c.rfind("AdsHandler.GASendEvent(", 0) == 0) out.push_back(c);
        return out;
    }
    static std::string event(const std::string& category, const std::string& action, const std::string& label) {
        return "AdsHandler.GASendEvent(\"" + category + "\", \"" + action + "\", \"" + label + "\")";
    }
    size_t callCount(const std::string& line) const {
        size_t n = 0;
        for (auto& c : java.calls()) n += c == line;
        return n;
    }
    size_t effectCount(const std::string& path) const {
        size_t n = 0;
        for (auto& e : eng::Audio::instance()->effectHistory()) n += e == path;
        return n;
    }
    void mark() {
        java.mark();
        eng::Audio::instance()->clearHistory();
    }

    GameManager* gm = nullptr;
};

}  // namespace look_test
