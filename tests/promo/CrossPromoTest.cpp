// The cross-promotion manager and the house icons banner: which list each
// presentation uses, the built-in list, the banner's slide, its icons, its
// taps and the links it is willing to open.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include "PromoTestSupport.h"
#include "core/GameManager.h"
#include "promo/HouseIconsBannerLayer.h"
#include "promo/PlayGameScene.h"

using namespace eng;
using promo_test::PromoTest;

namespace {

// Gives the picture path of each banner item in order. An item that is no sprite item, or has no
// texture, gives an empty string, so a comparison fails at its place instead of crashing. The
// banner itself must not be null.
std::vector<std::string> iconPaths(const HouseIconsBannerLayer* banner) {
    std::vector<std::string> out;
    for (const Ref<Object>& o : *banner->items) {
        auto* item = dynamic_cast<SpriteItem*>(o.get());
        auto* sprite = item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
        out.push_back(sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "");
    }
    return out;
}

}  // namespace

class CrossPromoTest : public PromoTest {};

// Walks the whole built-in list, so an entry added or changed there must keep these rules:
// priority by position, an icon among the assets, and a store link made from the package name.
TEST_F(CrossPromoTest, BuiltInListIsTenStudioGamesWithTheirArtAndStorePages) {
    startJavaWith();
    Array* games = CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal();
    ASSERT_EQ(games->count(), 10u);
    bool thisGame = false;
    for (size_t i = 0; i < games->count(); ++i) {
        auto* g = games->at<CrossPromo>(i);
        ASSERT_NE(g, nullptr);
        SCOPED_TRACE(std::string(g->getName()));
        // Priorities count from 1 while positions count from 0, so the ten games have priorities 1
        // to 10 in list order.
        EXPECT_EQ(g->getPriority(), int(i) + 1);
        const std::string icon = std::string(g->getLocalImagePath());
        // rfind with start 0 can match only at the beginning, so this asks whether the path starts
        // with the prefix.
        EXPECT_EQ(icon.rfind("CrossPromoX/Icon-", 0), 0u);
        // A built-in game has nothing to download: its image address is simply its local path.
        EXPECT_EQ(std::string(g->getImageUrl()), icon);
        // The studio's artwork has every icon.
        EXPECT_TRUE(std::filesystem::exists(std::string(SALON_ASSET_ROOT) + "/Images/" + icon)) << icon;
        EXPECT_EQ(std::string(g->getMarketUrl()), "market://details?id=" + std::string(g->getPackageName()));
        EXPECT_TRUE(std::string(g->getGameImplementationKey()).empty());
        // Remembers whether any entry was this game itself; the answer is checked after the loop.
        // The list includes it, and leaving out installed games is the banner's work.
        thisGame |= std::string(g->getPackageName()) == "com.veltoapps.princesssalon";
    }
    EXPECT_TRUE(thisGame);
    // A new list each time: a banner cannot change another's.
    EXPECT_NE(CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal(), games);
}

// Before any response, and while the server's icons have not all arrived,
// every presentation shows the built-in list; an empty server list (the
// server failed) is used as it is.
TEST_F(CrossPromoTest, PresentationsUseTheServerListOnlyWhenEveryIconLoads) {
    startJavaWith();
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    auto bannerIcons = [&] {
        HouseIconsBannerLayer* banner = cpx->CPX_showHouseIconsBannerFromServer();
        return banner ? iconPaths(banner) : std::vector<std::string>{"no banner"};
    };
    // Counts the games of a newly made scene. A null scene gives 0 as well.
    auto sceneGames = [&] {
        PlayGameScene* scene = cpx->CPX_showPlayGameSceneFromServer(nullptr);
        return scene ? scene->games->count() : size_t(0);
    };
    // The banner stops at four icons, while the scene made from the same list shows all ten games.
    const std::vector<std::string> local = {"CrossPromoX/Icon-CB.png", "CrossPromoX/Icon-PD.png",
                                            "CrossPromoX/Icon-NS.png", "CrossPromoX/Icon-UD.png"};

    EXPECT_EQ(cpx->getGameItemsFromServer(), nullptr);
    EXPECT_EQ(bannerIcons(), local);
    EXPECT_EQ(sceneGames(), 10u);

    // One icon missing out of three is enough to set the whole list aside:
    // getGameItemsFromServer() stays null and both presentations fall back.
    cpx->CPX_setGamesItemsOnResponse(serverList(3, 2));  // the last icon failed
    EXPECT_EQ(cpx->getGameItemsFromServer(), nullptr);
    EXPECT_EQ(bannerIcons(), local);
    EXPECT_EQ(sceneGames(), 10u);

    Array* complete = serverList(3);
    cpx->CPX_setGamesItemsOnResponse(complete);
    // Compares pointers: the manager gives back the very array it was handed, not a copy.
    EXPECT_EQ(cpx->getGameItemsFromServer(), complete);
    EXPECT_EQ(bannerIcons(), (std::vector<std::string>{writableDir + "Game 0.png", writableDir + "Game 1.png",
                                                       writableDir + "Game 2.png"}));
    EXPECT_EQ(sceneGames(), 3u);

    // An empty list is not the same as none. Null leads to the built-in games, but an empty array
    // is used as it stands, so the banner shows only the publisher's picture.
    cpx->CPX_setGamesItemsOnResponse(Array::create());
    EXPECT_EQ(bannerIcons(), (std::vector<std::string>{"CrossPromoX/cpx_banner_veltoapps_portrait.png"}));
    EXPECT_EQ(sceneGames(), 0u);
}

TEST_F(CrossPromoTest, BannerSlidesInFlushWithTheEdgeItsPlacementNames) {
    startJavaWith();
    const float winH = Director::instance()->getWinSize().height;
    // Placement 1 rests at the top edge; 2 and 0 both rest at the bottom. With a window 1000 high
    // the strip is 100 high: for 1 it slides from y 1000 to 900, for the others from -100 to 0.
    for (int placement : {1, 2, 0}) {
        SCOPED_TRACE(placement);
        // Set before the banner is made, because its starting position already depends on the
        // placement.
        GameManager::sharedGameManager()->houseBannerPlacement = placement;
        HouseIconsBannerLayer* banner = CrossPromoX::sharedCrossPromoX()->CPX_showHouseIconsBanner();
        ASSERT_NE(banner, nullptr);
        const float h = banner->getContentSize().height;
        EXPECT_FLOAT_EQ(h, 0.1f * winH);
        EXPECT_FLOAT_EQ(banner->getPositionY(), placement == 1 ? winH : -h);  // starts out of sight
        Layer* scene = Layer::create();
        scene->addChild(banner, 100);
        run(scene);
        seconds(0.4f);
        EXPECT_FLOAT_EQ(banner->getPositionX(), 0);
        EXPECT_FLOAT_EQ(banner->getPositionY(), placement == 1 ? winH - h : 0);
        // The manager remembers the banner it made last, which is the one
        // CPX_hideHouseIconsBanner() works on.
        EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->getHouseBanner(), banner);
    }
}

TEST_F(CrossPromoTest, HidingMakesOnlyTheLastBannerInvisibleAndOnlyWhereHouseIconsAreAllowed) {
    startJavaWith();
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    GameManager* gm = GameManager::sharedGameManager();
    gm->houseIconsAllowed = true;
    cpx->CPX_hideHouseIconsBanner();  // before any banner: nothing to do
    EXPECT_EQ(cpx->getHouseBanner(), nullptr);

    // Neither banner joins a scene here, so the Refs keep both alive while their visibility is
    // checked.
    Ref<HouseIconsBannerLayer> first = cpx->CPX_showHouseIconsBanner();
    Ref<HouseIconsBannerLayer> last = cpx->CPX_showHouseIconsBanner();
    // First the hide is refused because house icons are not allowed, then the same call is
    // repeated with the flag on. Only `last` changes; the earlier banner stays visible.
    gm->houseIconsAllowed = false;
    cpx->CPX_hideHouseIconsBanner();
    EXPECT_TRUE(last->isVisible());
    gm->houseIconsAllowed = true;
    cpx->CPX_hideHouseIconsBanner();
    EXPECT_FALSE(last->isVisible());
    EXPECT_TRUE(first->isVisible());
}

// The built-in list with the games at `uninstalled` (list positions) not
// installed: the icons they give, by their tags.
struct BannerCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    std::vector<size_t> uninstalled;
    // The expected tags, in the order the icons stand in the strip. A tag is the game's position
    // in the list.
    std::vector<int> tags;
    // GoogleTest finds this by argument lookup and prints the name for a failing case, in place of
    // the struct's raw bytes.
    friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }
};

// Apart from CrossPromoTest because TEST_P needs a fixture that carries the parameter.
class BannerIconsTest : public PromoTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerIconsTest, BlackStripWithStarsAndUpToFourIconsOfUninstalledGames) {
    const BannerCase& c = GetParam();
    // Every built-in game counts as installed except those at the case's positions, so only these
    // can give icons.
    startJavaWith(localPackagesExcept(c.uninstalled));
    const Size win = Director::instance()->getWinSize();
    HouseIconsBannerLayer* banner = CrossPromoX::sharedCrossPromoX()->CPX_showHouseIconsBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getContentSize(), Size(win.width, 0.1f * win.height));
    EXPECT_EQ(banner->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(banner->getOpacity(), 255);
    ASSERT_NE(banner->stars, nullptr);
    EXPECT_EQ(banner->stars->getParent(), banner);
    // The strip is 0.1 of the window high, so 0.05 puts the stars at half its height.
    EXPECT_EQ(banner->stars->getPosition(), Vec2(0.05f * win.width, 0.05f * win.height));
    ASSERT_EQ(banner->items->count(), c.tags.size());
    for (size_t k = 0; k < c.tags.size(); ++k) {
        auto* item = banner->items->at<Node>(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(item->getTag(), c.tags[k]);
        EXPECT_EQ(item->getAnchorPoint(), Vec2(0, 0));
        // The slots start at 0.1 of the width and follow every 0.22: 0.1, 0.32, 0.54 and 0.76. The
        // height of 0.01 of the window is a tenth of the strip, left free below the icon.
        EXPECT_FLOAT_EQ(item->getPositionX(), (0.1f + 0.22f * k) * win.width);
        EXPECT_FLOAT_EQ(item->getPositionY(), 0.01f * win.height);
    }
}

// Server icons of any pixel size are drawn at the slot's size: inside the
// strip, one beside the other.
TEST_F(CrossPromoTest, BannerIconsOfAnySizeFitTheStrip) {
    startJavaWith();
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    // The pixel size of the server's icons, the same for all four in a case.
    struct Case {
        int w, h;
    };
    // A large square, a small one that has to be enlarged, and a wide picture. At the slot's full
    // height the 600 x 100 icon would be 0.48 of the window's height wide, so the slot's width of
    // 0.2 of the window limits it unless the window is 2.4 times as wide as it is high.
    for (const Case& c : {Case{512, 512}, Case{16, 16}, Case{600, 100}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TextureCache::instance()->removeAllTextures();  // the same file names, new pixels
        // Four icons, none of them failed, so the banner takes this list and not the built-in one.
        cpx->CPX_setGamesItemsOnResponse(serverList(4, -1, c.w, c.h));
        HouseIconsBannerLayer* banner = cpx->CPX_showHouseIconsBannerFromServer();
        ASSERT_NE(banner, nullptr);
        ASSERT_EQ(banner->items->count(), 4u);
        const Size s = banner->getContentSize();
        // The right edge of the icon before. Each icon must start beyond it; slots 0.2 wide at
        // steps of 0.22 leave at least 0.02 of the width between them.
        float previousRight = 0;
        for (size_t k = 0; k < 4; ++k) {
            // The bounding box includes the item's scale, so it tells the drawn size and not the
            // picture's pixels. The small tolerance of 1e-3 absorbs float rounding.
            const Rect drawn = banner->items->at<Node>(k)->boundingBox();
            EXPECT_GE(drawn.minY(), 0.1f * s.height - 1e-3f);
            EXPECT_LE(drawn.maxY(), 0.9f * s.height + 1e-3f);
            EXPECT_GT(drawn.minX(), previousRight);
            EXPECT_LE(drawn.maxX(), s.width);
            // As big as the slot lets it be, in one direction or the other.
            EXPECT_TRUE(std::fabs(drawn.size.height - 0.8f * s.height) < 1e-3f ||
                        std::fabs(drawn.size.width - 0.2f * s.width) < 1e-3f);
            previousRight = drawn.maxX();
        }
    }
}

// Fewer than four uninstalled games give just their own icons; seven or nine are cut to the first
// four in list order, so the later positions never appear.
INSTANTIATE_TEST_SUITE_P(Lists, BannerIconsTest,
                         ::testing::Values(BannerCase{"TwoOfTen", {3, 7}, {3, 7}},
                                           BannerCase{"Seven", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4}},
                                           BannerCase{"AllButTheFirst", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing left to show: the publisher's picture fills the strip from its
// lower-left corner, chosen by brand and orientation.
TEST_F(CrossPromoTest, EveryGameInstalledShowsThePublisherPicture) {
    // With every built-in package installed no game is left for an icon, and the banner falls back
    // to a single picture.
    startJavaWith(localPackages());
    struct Case {
        int brand, orientation;
        const char* picture;
    };
    // The last two rows are the defaults: brand 3 gets the picture of brand 1, and orientation 0
    // the landscape one. Only brand 2 changes the publisher here, and only orientation 1 gives
    // portrait.
    const Case cases[] = {
        {1, 1, "CrossPromoX/cpx_banner_veltoapps_portrait.png"},
        {1, 2, "CrossPromoX/cpx_banner_veltoapps_landscape.png"},
        {2, 1, "CrossPromoX/cpx_banner_quillaby_portrait.png"},
        {2, 2, "CrossPromoX/cpx_banner_quillaby_landscape.png"},
        {3, 1, "CrossPromoX/cpx_banner_veltoapps_portrait.png"},
        {1, 0, "CrossPromoX/cpx_banner_veltoapps_landscape.png"},
    };
    GameManager* gm = GameManager::sharedGameManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Brand and orientation are set before each banner is built, since its picture is looked
        // at straight away.
        gm->publisherBrand = c.brand;
        gm->screenOrientation = c.orientation;
        HouseIconsBannerLayer* banner = CrossPromoX::sharedCrossPromoX()->CPX_showHouseIconsBanner();
        EXPECT_EQ(iconPaths(banner), std::vector<std::string>{c.picture});
        auto* item = banner->items->at<Node>(0);
        EXPECT_EQ(item->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(item->getPosition(), Vec2(0, 0));
    }
}

// The tag is the list position: with the first entry (this game) installed,
// the first icon opens the second entry's page.
TEST_F(CrossPromoTest, IconTapOpensTheStorePageOfItsListEntry) {
    startJavaWith();
    Array* games = CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal();
    // Position 1, because the installed game at position 0 gets no icon. An icon numbered by its
    // place in the strip would open the wrong page.
    auto* second = games->at<CrossPromo>(1);
    // Made straight from this list, so the tapped icon and `second` come from the same entries.
    HouseIconsBannerLayer* banner = HouseIconsBannerLayer::create(games);
    GameManager::sharedGameManager()->houseBannerPlacement = 2;
    Layer* scene = Layer::create();
    scene->addChild(banner, 100);
    run(scene);
    java.mark();
    tapNode(banner->items->at<Node>(0));
    frames(1);
    // One tap gives one event, labelled with the package name, and opens one page.
    EXPECT_EQ(events(), std::vector<std::string>{
                            event("CrossPromoX", "Banner>MarketAppURL", std::string(second->getPackageName()))});
    EXPECT_EQ(opened(), std::vector<std::string>{openURL(std::string(second->getMarketUrl()))});
}

TEST_F(CrossPromoTest, PublisherTapOpensTheStoreSearchForThePublisher) {
    startJavaWith();
    for (int brand : {1, 2}) {
        GameManager::sharedGameManager()->publisherBrand = brand;
        const std::string publisher = brand == 2 ? "Quillaby Games" : "Velto Apps";
        // An empty list makes a banner with nothing but the publisher's picture. It joins no
        // scene, so the callback is called directly instead of being tapped.
        HouseIconsBannerLayer* banner = HouseIconsBannerLayer::create(Array::create());
        java.mark();
        banner->publisherURLCallBack();
        EXPECT_EQ(events(), std::vector<std::string>{event("CrossPromoX", "Banner>MarketPubURL", publisher)});
        // The event carries the publisher's name as it is, while the link needs its space written
        // as %20.
        const std::string escaped = brand == 2 ? "Quillaby%20Games" : "Velto%20Apps";
        EXPECT_EQ(opened(), std::vector<std::string>{openURL("market://search?q=pub:" + escaped)});
    }
}

// Store links come from the network: only web and store links are opened.
TEST_F(CrossPromoTest, OnlyWebAndStoreLinksAreOpened) {
    // The rules behind the table: the scheme is http, https or market in any letter case, "://"
    // must follow it, and something must come after that. A space, a control character or 0x7f
    // anywhere refuses the link.
    const std::pair<const char*, bool> links[] = {
        {"https://play.example.com/store/apps/details?id=com.example", true},
        {"http://example.com/", true},
        {"market://details?id=com.example.game", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"content://com.example/data", false},
        {"https://", false},
        {"https:example.com", false},
        {"market://details?id=a b", false},
        {"https://example.com/\nsecond", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
        {"", false},
        {"://example.com", false},
    };
    for (auto& [link, open] : links) EXPECT_EQ(CrossPromoX::isOpenableStoreLink(link), open) << link;
    // The length of 20 is given because a string built from the literal alone would stop at the
    // zero byte and pass as a plain address: 18 characters, the zero and the x.
    EXPECT_FALSE(CrossPromoX::isOpenableStoreLink(std::string("https://a.example/\0x", 20)));

    startJavaWith();
    // Games alike in everything but their store link, so only the link can decide what
    // openGamePage does.
    auto game = [](const char* link) {
        return CrossPromo::create(1, "Game", "https://example.com/icon.png", "/tmp/none.png", link, "",
                                  "com.example.game");
    };
    java.mark();
    // A refused link sends no event either; the log line is its only trace.
    CrossPromoX::openGamePage(game("javascript:alert(1)"), "Banner>MarketAppURL");
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(logged("CrossPromoX: not opening the link \"javascript:alert(1)\""));
    // A game without a link does nothing at all.
    CrossPromoX::openGamePage(game(""), "Banner>MarketAppURL");
    // A null game is accepted too. The record has not been marked again, so the checks below cover
    // all three calls.
    CrossPromoX::openGamePage(nullptr, "Banner>MarketAppURL");
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(opened().empty());
}

// A tap on the strip's black between the icons picks nothing of the scene
// under it; once hidden, the strip lets every touch through.
TEST_F(CrossPromoTest, StripTakesTheTouchesOnIt) {
    startJavaWith();
    GameManager::sharedGameManager()->houseBannerPlacement = 2;
    const Size win = Director::instance()->getWinSize();
    int picked = 0;
    // Counts its taps, which shows whether a touch got past the strip to the scene below.
    ImageItem* under = ImageItem::create("Navigation/next.png", "Navigation/next.png", [&](Object*) { ++picked; });
    under->setPosition(0.27f * win.width, 0.05f * win.height);  // between the first two icons
    Layer* scene = Layer::create();
    // The menu is at order 1 and the banner at 100, so the strip lies above the button and is
    // asked for the touch first.
    scene->addChild(Menu::create({under}), 1);
    HouseIconsBannerLayer* banner = CrossPromoX::sharedCrossPromoX()->CPX_showHouseIconsBanner();
    scene->addChild(banner, 100);
    run(scene);
    // The strip starts below the window; tapped before the slide is over, it might not yet cover
    // the button.
    seconds(0.4f);
    tap(0.27f * win.width, 0.05f * win.height);
    frames(2);
    EXPECT_EQ(picked, 0);
    // Hiding does nothing unless house icons are allowed, so the flag has to be set first.
    GameManager::sharedGameManager()->houseIconsAllowed = true;
    CrossPromoX::sharedCrossPromoX()->CPX_hideHouseIconsBanner();
    tap(0.27f * win.width, 0.05f * win.height);
    frames(2);
    // The same tap now reaches the button. This also shows that the button was there to be hit, so
    // the 0 above was the strip's doing and not a missed target.
    EXPECT_EQ(picked, 1);
}
