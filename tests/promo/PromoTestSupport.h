// Shared by the cross-promotion tests: the headless engine with the desktop
// Java part recording (installed packages and reachability from its
// settings), plain pictures of known sizes for the promotion's art, and
// server lists whose icons are written to the writable folder or left out.
#pragma once
#include <string>
#include <vector>
#include "../core/GameTestSupport.h"
#include "eng/Engine.h"
#include "promo/CrossPromo.h"
#include "promo/CrossPromoX.h"

namespace promo_test {

class PromoTest : public salon_test::GameFixture<salon_test::JavaTest> {
protected:
    static constexpr int kIcon = 80;                      // the games' icons
    static constexpr int kBannerW = 768, kBannerH = 102;  // publisher pictures
    static constexpr int kCardIcon = 144;                 // this game's icon

    void SetUp() override {
        GameFixture::SetUp();
        if (::testing::Test::IsSkipped()) return;
        for (const char* code : {"HS", "CB", "PD", "NS", "UD", "FG", "ICT", "MP", "DK", "SP"})
            writePicture(std::string("CrossPromoX/Icon-") + code + ".png", kIcon, kIcon);
        for (const char* brand : {"veltoapps", "quillaby"})
            for (const char* o : {"portrait", "landscape"})
                writePicture(std::string("CrossPromoX/cpx_banner_") + brand + "_" + o + ".png", kBannerW, kBannerH);
        for (const char* o : {"portrait", "landscape"}) {
            for (const char* brand : {"veltoapps", "quillaby"})
                writePicture(std::string("CrossPromoX/splash-") + brand + "-" + o + ".png", kSceneW, kSceneH);
            for (const char* brand : {"velto", "quillaby"})
                writePicture(std::string("CrossPromoX/cpx_scene_") + brand + "_" + o + ".png", kSceneW, kSceneH);
        }
        writePicture("CrossPromoX/loading_circle.png", 200, 200);
        writePicture("CrossPromoX/cpx_scene_play_button.png", 210, 84);
        writePicture("CrossPromoX/star.png", 48, 48);
        writePicture("Icon-144.png", kCardIcon, kCardIcon);
        writePicture("MainMenu/bg.png", kSceneW, kSceneH);
    }

    // The Java part, offline, with these packages installed besides the app.
    void startJavaWith(const std::vector<std::string>& installed = {}) {
        std::string list;
        for (const std::string& p : installed) list += (list.empty() ? "" : ", ") + p;
        ASSERT_TRUE(startJava("reachability = 0\ninstalled = " + list + "\n"));
    }

    // The packages of the built-in list, in list order.
    static std::vector<std::string> localPackages() {
        std::vector<std::string> out;
        eng::Array* games = CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal();
        for (size_t i = 0; i < games->count(); ++i)
            out.push_back(std::string(games->at<CrossPromo>(i)->getPackageName()));
        return out;
    }
    // Every built-in package except those at the given list positions.
    static std::vector<std::string> localPackagesExcept(const std::vector<size_t>& shown) {
        std::vector<std::string> all = localPackages(), out;
        for (size_t i = 0; i < all.size(); ++i)
            if (std::find(shown.begin(), shown.end(), i) == shown.end()) out.push_back(all[i]);
        return out;
    }

    // A server list of n games "Game 0" ... with packages "com.example.game0"
    // ...; every icon is written to the writable folder except the one at
    // `missing` (-1: none).
    // `iconW` x `iconH` pixels (the icons' own size when 0).
    eng::Array* serverList(int n, int missing = -1, int iconW = 0, int iconH = 0) {
        eng::Array* games = eng::Array::create();
        for (int i = 0; i < n; ++i) {
            const std::string name = "Game " + std::to_string(i);
            const std::string icon = writableDir + name + ".png";
            if (i != missing) writeIcon(icon, iconW > 0 ? iconW : kIcon, iconH > 0 ? iconH : kIcon);
            const std::string pkg = "com.example.game" + std::to_string(i);
            games->addObject(CrossPromo::create(i + 1, name.c_str(), ("https://example.com/" + pkg + ".png").c_str(),
                                                icon.c_str(), ("https://store.example.com/" + pkg).c_str(),
                                                "00000000-0000-4000-8000-00000000000a", pkg.c_str()));
        }
        return games;
    }
    void writeIcon(const std::string& absolutePath, int w = kIcon, int h = kIcon) {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 120);
        eng::Ref<eng::Image> image(eng::Image::create());
        ASSERT_TRUE(image->initWithRGBA(w, h, rgba.data()));
        ASSERT_TRUE(image->saveToFile(absolutePath, false)) << absolutePath;
    }

    // A scene running `layer` alone.
    template <class T>
    T* run(T* layer) {
        eng::Scene* s = eng::Scene::create();
        s->addChild(layer);
        eng::Director::instance()->runWithScene(s);
        frames(1);
        return layer;
    }
    // The running scene's first layer (after any transition has ended).
    static eng::Node* runningLayer() {
        eng::Scene* s = eng::Director::instance()->getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }

    std::vector<std::string> callsStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& c : java.calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    std::vector<std::string> events() const { return callsStarting("AdsHandler.GASendEvent("); }
    std::vector<std::string> opened() const { return callsStarting("EngineActivity.openURL("); }
    static std::string event(const std::string& category, const std::string& action, const std::string& label) {
        return "AdsHandler.GASendEvent(\"" + category + "\", \"" + action + "\", \"" + label + "\")";
    }
    static std::string openURL(const std::string& link) { return "EngineActivity.openURL(\"" + link + "\")"; }
};

}  // namespace promo_test
