// House ads on a running headless scene, with small fixture images of known
// sizes so that taps land where a player's finger would.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "JavaTestSupport.h"
#include "ads/VeltoHouseAdsBGX.h"
#include "ads/VeltoHouseAdsX.h"

namespace {

using eng::Vec2;

// Runs one scene with a game button at (40, 40) whose taps are counted, so a test can tell whether
// a touch got past the house ads. Ads are reached through their shared object, store visits
// through the recorded Java calls.
class HouseAdsTest : public salon_test::JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(startJava());
        // Fixture art: interstitial 600 x 800, close button 60 x 60, badge 100 x 40, banner 768 x 100.
        std::string root = writableDir + "art/";
        std::filesystem::create_directories(root + "VeltoHouseAds");
        image(root + "VeltoHouseAds/Velto_House_Interstitial_Portrait.png", 600, 800);
        image(root + "VeltoHouseAds/Velto_House_interstitial_close.png", 60, 60);
        image(root + "VeltoHouseAds/Googleplay.png", 100, 40);
        image(root + "VeltoHouseAds/Velto_House_Banner_Portrait.png", 768, 100);
        image(root + "button.png", 40, 40);
        // Has to come before the button below is made, since that loads button.png by its relative
        // name.
        eng::Files::instance()->setAssetRoot(root);

        scene = eng::Scene::create();
        eng::Director::instance()->runWithScene(scene);
        // A button of the game below the house ads, clear of the interstitial's image.
        eng::ImageItem* button =
            eng::ImageItem::create("button.png", "button.png", [this](eng::Object*) { ++buttonTaps; });
        button->setPosition(40, 40);
        // This menu is the scene's only child at the start; tests that compare getChildrenCount()
        // with 1 or 2 rely on that.
        scene->addChild(eng::Menu::create({button}), 5);
        frames(1);
    }

    static void image(const std::string& path, int w, int h) {
        // Four bytes a pixel, all 200, alpha included: the 60 x 60 close button takes 14400 bytes.
        // The cast comes first so that the product is worked out in size_t.
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
        eng::Image* img = eng::Image::create();
        ASSERT_TRUE(img->initWithRGBA(w, h, rgba.data()));
        ASSERT_TRUE(img->saveToFile(path, false));
    }

    static VeltoHouseAdsX* ads() { return VeltoHouseAdsX::sharedVeltoHouseAdsX(); }

    // Shows the interstitial and lets it settle after its drop-in.
    void showInterstitial() {
        ads()->NHA_showHouseInterstitialAd();
        // The menu starts at y 1024 and has to reach 0 before taps land on the image where the
        // tests expect it.
        seconds(1.2f);
    }

    // Compares addresses and never follows child, so it can be asked about a node that has already
    // been removed.
    size_t childrenOf(eng::Node* parent, eng::Node* child) const {
        size_t n = 0;
        for (eng::Node* c : parent->getChildren()) n += (c == child);
        return n;
    }

    std::vector<std::string> storeLinks() const {
        std::vector<std::string> out;
        for (const std::string& c : java.calls())
            if (c.rfind("EngineActivity.openURL(", 0) == 0) out.push_back(c);
        return out;
    }

    eng::Scene* scene = nullptr;
    int buttonTaps = 0;
};

TEST_F(HouseAdsTest, InterstitialDropsInOverADimmedScreen) {
    ads()->NHA_showHouseInterstitialAd();
    eng::Menu* menu = ads()->getInterstitialMenu();
    VeltoHouseAdsBGX* dim = ads()->getDimBackground();
    ASSERT_TRUE(menu && dim);
    EXPECT_EQ(menu->getParent(), scene);
    EXPECT_EQ(dim->getParent(), scene);
    // The menu starts a full screen height up, while the dimming is at its full size and opacity
    // from the start.
    EXPECT_EQ(menu->getPositionY(), 1024);
    EXPECT_EQ(dim->getOpacity(), 140);
    EXPECT_EQ(dim->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(dim->getContentSize(), eng::Size(768, 1024));
    seconds(1.2f);
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));

    // Showing again while it is up changes nothing.
    ads()->NHA_showHouseInterstitialAd();
    EXPECT_EQ(ads()->getInterstitialMenu(), menu);
    EXPECT_EQ(childrenOf(scene, menu), 1u);
}

TEST_F(HouseAdsTest, TapsOutsideTheInterstitialReachNothingBelow) {
    tap(40, 40);
    ASSERT_EQ(buttonTaps, 1);  // the button works on its own
    showInterstitial();
    // The image covers x 84 to 684 and y 192 to 832 (600 wide, 800 * 0.8 = 640 high). Each point
    // lies outside it: the first over the game's button, the last within its width but above its
    // top edge.
    for (Vec2 p : {Vec2(40, 40), Vec2(20, 1000), Vec2(740, 100), Vec2(384, 900)}) tap(p.x, p.y);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_NE(ads()->getInterstitialMenu(), nullptr);
    EXPECT_NE(ads()->getDimBackground(), nullptr);
}

TEST_F(HouseAdsTest, CloseButtonRemovesBothInOneFrameAndFreesTheSceneBelow) {
    showInterstitial();
    eng::Node* menu = ads()->getInterstitialMenu();
    eng::Node* dim = ads()->getDimBackground();
    // Close item centre in the image's space: (600 - 36, 800 - 36); the image sits at (84, 192), scaled 1 x 0.8.
    eng::Platform::touchDown({84 + 564, 192 + 764 * 0.8f});
    // Press and release fall in separate frames to show that the ad closes on release only. The
    // point is (648, 803.2) on screen, still inside the image, which is why the store links are
    // checked below.
    frames(1);
    EXPECT_NE(ads()->getInterstitialMenu(), nullptr);
    eng::Platform::touchUp({84 + 564, 192 + 764 * 0.8f});
    frames(1);
    EXPECT_EQ(ads()->getInterstitialMenu(), nullptr);
    EXPECT_EQ(ads()->getDimBackground(), nullptr);
    EXPECT_EQ(childrenOf(scene, menu), 0u);
    EXPECT_EQ(childrenOf(scene, dim), 0u);
    EXPECT_TRUE(storeLinks().empty());  // the close button lies over the image and wins

    // The button counts this tap only if the touch blocker went away with the picture.
    tap(40, 40);
    EXPECT_EQ(buttonTaps, 1);
    // And it can come back.
    showInterstitial();
    EXPECT_NE(ads()->getInterstitialMenu(), nullptr);
}

TEST_F(HouseAdsTest, MissingPictureShowsNothingAndLeavesTheSceneTappable) {
    std::filesystem::remove(writableDir + "art/VeltoHouseAds/Velto_House_Interstitial_Portrait.png");
    // Without this, a picture loaded earlier could still come from the cache, and the removed file
    // would not be noticed.
    eng::TextureCache::instance()->removeAllTextures();
    ads()->NHA_showHouseInterstitialAd();
    EXPECT_EQ(ads()->getInterstitialMenu(), nullptr);
    EXPECT_EQ(ads()->getDimBackground(), nullptr);
    EXPECT_EQ(logCount("interstitial picture VeltoHouseAds/Velto_House_Interstitial_Portrait.png cannot be loaded"),
              1u);
    tap(40, 40);
    EXPECT_EQ(buttonTaps, 1);
}

TEST_F(HouseAdsTest, AReplacedSceneTakesTheDimmingWithIt) {
    showInterstitial();
    eng::Scene* next = eng::Scene::create();
    int nextTaps = 0;
    // The callback holds a reference to the local nextTaps, so this button must not be tapped once
    // the test body has ended.
    eng::ImageItem* button =
        eng::ImageItem::create("button.png", "button.png", [&nextTaps](eng::Object*) { ++nextTaps; });
    button->setPosition(40, 40);
    next->addChild(eng::Menu::create({button}));
    eng::Director::instance()->replaceScene(next);
    frames(2);
    tap(40, 40);
    EXPECT_EQ(nextTaps, 1);  // no touch blocker is left behind
    // The scene that held the ad has already been replaced, so hiding has to cope with that and
    // still leave no dimming behind.
    ads()->NHA_hideHouseInterstitialAd();
    EXPECT_EQ(ads()->getDimBackground(), nullptr);
}

TEST_F(HouseAdsTest, TappingTheImageOpensTheStoreAndHides) {
    showInterstitial();
    // Well inside the image and far from the close button, whose centre is at (648, 803.2), so
    // only the image can take the tap.
    tap(300, 400);
    EXPECT_EQ(ads()->getInterstitialMenu(), nullptr);
    EXPECT_EQ(ads()->getDimBackground(), nullptr);
    EXPECT_EQ(storeLinks(),
              (std::vector<std::string>{"EngineActivity.openURL(\"market://search?q=pub:Velto%20Apps\")"}));
}

TEST_F(HouseAdsTest, HidingWhatIsNotShownDoesNothing) {
    ads()->NHA_hideHouseInterstitialAd();
    ads()->NHA_hideHouseBannerAd();
    frames(1);
    // The one child is the game's button menu, so neither hide call added or removed anything.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(eng::Director::instance()->getNotificationNode(), nullptr);
}

TEST_F(HouseAdsTest, BannerFollowsThePlayerToTheNextScene) {
    ads()->NHA_showHouseBannerAd();
    eng::Menu* banner = ads()->getBannerMenu();
    ASSERT_NE(banner, nullptr);
    // The ads object itself becomes the director's notification node, apart from the scene. The
    // banner is expected in the running scene only after the next frame, and in a replacement
    // scene one frame after the change.
    EXPECT_EQ(eng::Director::instance()->getNotificationNode(), ads());
    frames(1);
    EXPECT_EQ(banner->getParent(), scene);
    ASSERT_EQ(banner->getChildrenCount(), 1u);
    // The banner is 100 high and touches the top edge: centred at y 974, it spans 924 to 1024, so
    // the tap at (384, 1000) below hits it.
    EXPECT_EQ(banner->getChildren()[0]->getPosition(), Vec2(384, 1024 - 50));

    eng::Scene* next = eng::Scene::create();
    eng::Director::instance()->replaceScene(next);
    frames(1);
    EXPECT_EQ(eng::Director::instance()->getRunningScene(), next);
    EXPECT_EQ(banner->getParent(), next);
    // One more frame in the same scene must not add the banner a second time.
    frames(1);
    EXPECT_EQ(childrenOf(next, banner), 1u);

    tap(384, 1000);
    EXPECT_EQ(storeLinks().size(), 1u);
}

TEST_F(HouseAdsTest, BannerArrivesInTheNextSceneAfterAFade) {
    ads()->NHA_showHouseBannerAd();
    eng::Menu* banner = ads()->getBannerMenu();
    frames(1);
    eng::Scene* next = eng::Scene::create();
    eng::Director::instance()->replaceScene(eng::FadeTransition::create(0.5f, next));
    // Outlasts the 0.5 s fade, so the next scene is the running one by the time the banner's
    // parent is checked.
    seconds(0.7f);
    ASSERT_EQ(eng::Director::instance()->getRunningScene(), next);
    EXPECT_EQ(banner->getParent(), next);
    // Having the right parent does not prove that the banner was started in its new scene, so this
    // is checked as well.
    EXPECT_TRUE(banner->isRunning());
}

TEST_F(HouseAdsTest, ShowingTheBannerTwiceKeepsOne) {
    ads()->NHA_showHouseBannerAd();
    eng::Menu* banner = ads()->getBannerMenu();
    ads()->NHA_showHouseBannerAd();
    EXPECT_EQ(ads()->getBannerMenu(), banner);
    // Gives a wrongly added second banner time to reach the scene before the children are counted.
    frames(2);
    EXPECT_EQ(childrenOf(scene, banner), 1u);
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // the game's button menu and the banner

    ads()->NHA_hideHouseBannerAd();
    EXPECT_EQ(ads()->getBannerMenu(), nullptr);
    // The notification node must be cleared too, and the two frames that follow show that nothing
    // puts the banner back.
    EXPECT_EQ(eng::Director::instance()->getNotificationNode(), nullptr);
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace
