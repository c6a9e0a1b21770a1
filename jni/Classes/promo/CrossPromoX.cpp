/*
 * Keeps the server's list when it arrives, and hands it to the banner or the promoted-games scene
 * only if all its icons load; otherwise both fall back to a list built from the table below. Links
 * from either list take the same way out: isOpenableStoreLink judges them, then GrownUpGuard opens
 * them. The state sits in one object created on first use. Its loading scene pointer is not
 * owning, so a scene must be released through CPX_releaseLoading before it is destroyed.
 */
#include "promo/CrossPromoX.h"

#include <cctype>
#include "GameConfig.h"
#include "bridges/GoogleAnalyticsX.h"
#include "core/GameManager.h"
#include "gate/GrownUpGuard.h"
#include "menus/LoadingScene.h"
#include "promo/CrossPromo.h"
#include "promo/HouseIconsBannerLayer.h"
#include "promo/PlayGameScene.h"

using namespace eng;

namespace {

constexpr float kBannerSlideSeconds = 0.3f;

// The studio's other games, shipped with the app's artwork. The row whose
// package is empty is this game: its package is the app's own.
struct LocalGame {
    const char* name;
    const char* code;  // names the icon among the artwork
    const char* packageName;
};
// Row order is display order, because getGameItemsFromLocal numbers the priorities from the top.
constexpr LocalGame kLocalGames[] = {
    {"Princess Hair Salon", "HS", ""},
    {"Cupcake Bakery", "CB", "com.veltoapps.cupcakebakery"},
    {"Pet Doctor", "PD", "com.veltoapps.petdoctor"},
    {"Nail Studio", "NS", "com.veltoapps.nailstudio"},
    {"Unicorn Dress Up", "UD", "com.veltoapps.unicorndressup"},
    {"Fairy Garden", "FG", "com.veltoapps.fairygarden"},
    {"Ice Cream Truck", "ICT", "com.veltoapps.icecreamtruck"},
    {"Mermaid Party", "MP", "com.veltoapps.mermaidparty"},
    {"Dino Kindergarten", "DK", "com.veltoapps.dinokindergarten"},
    {"Space Puppies", "SP", "com.veltoapps.spacepuppies"},
};

// The app's package: the folder part of its activity's class path.
std::string appPackageName() {
    // "com/example/game/Main" gives "com.example.game"; a path without a slash gives an empty
    // package.
    std::string path = config::APP_ACTIVITY_CLASS;
    size_t slash = path.rfind('/');
    std::string pkg = slash == std::string::npos ? std::string() : path.substr(0, slash);
    for (char& c : pkg)
        if (c == '/') c = '.';
    return pkg;
}

// A link as it may go into a log line: bounded, control characters escaped.
std::string printable(const std::string& s) {
    constexpr size_t kMax = 200;
    std::string out;
    for (size_t i = 0; i < s.size() && i < kMax; ++i) {
        // Unsigned, because a UTF-8 byte above 0x7f could be negative as a plain char and be taken
        // for a control character. The backslash is escaped too, so an escape in the log cannot be
        // confused with the same characters in the link.
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // The limit counts bytes of the link, not of the output: 200 control characters become 800
    // characters of log text.
    if (s.size() > kMax) out += "...";
    return out;
}

}  // namespace

CrossPromoX* CrossPromoX::s_sharedCrossPromoX = nullptr;

CrossPromoX* CrossPromoX::sharedCrossPromoX() {
    if (!s_sharedCrossPromoX) {
        s_sharedCrossPromoX = new CrossPromoX();
        s_sharedCrossPromoX->init();
    }
    return s_sharedCrossPromoX;
}

bool CrossPromoX::init() { return Layer::init(); }

void CrossPromoX::CPX_onSignedInResponse() { signedInAnswered_ = true; }

void CrossPromoX::CPX_setGamesItemsOnResponse(Array* games) {
    // Stored before the waiting scene moves on, so that what comes next can already ask for the
    // server's list.
    serverGames_ = games;
    // The scene may go away while it moves on; it unregisters itself then.
    if (LoadingScene* waiting = loadingScene_) waiting->moveToNextScene();
}

LoadingScene* CrossPromoX::CPX_showLoadingScene(BaseScene* next) {
    LoadingScene* scene = LoadingScene::create(next);
    loadingScene_ = scene;
    return scene;
}

void CrossPromoX::CPX_releaseLoading(LoadingScene* which) {
    if (!which || which == loadingScene_) loadingScene_ = nullptr;
}

Array* CrossPromoX::getGameItemsFromServer() {
    // Null means no list has arrived yet. An empty list is different: it passes the loop and is
    // returned, and the banner made from it shows the publisher's picture.
    if (!serverGames_) return nullptr;
    TextureCache* textures = TextureCache::instance();
    for (const Ref<Object>& o : *serverGames_) {
        auto* game = dynamic_cast<CrossPromo*>(o.get());
        // One bad entry rejects the whole list: an object that is not a CrossPromo gives an empty
        // path, just like a record without an icon.
        const std::string path = game ? promoText(game->getLocalImagePath()) : std::string();
        // Loading the icon now also puts it in the cache for the presentation.
        if (path.empty() || !textures->addImage(path)) return nullptr;
    }
    return serverGames_;
}

Array* CrossPromoX::getGameItemsFromLocal() {
    Array* games = Array::createWithCapacity(std::size(kLocalGames));
    int priority = 1;
    for (const LocalGame& g : kLocalGames) {
        // The code "CB" gives "CrossPromoX/Icon-CB.png". The file ships with the app, so it serves
        // below as both the image address and the local path.
        const std::string icon = String::createWithFormat("CrossPromoX/Icon-%s.png", g.code)->str();
        const std::string pkg = *g.packageName ? std::string(g.packageName) : appPackageName();
        games->addObject(CrossPromo::create(priority++, g.name, icon.c_str(), icon.c_str(),
                                            storeDetailsLink(pkg).c_str(), "", pkg.c_str()));
    }
    return games;
}

HouseIconsBannerLayer* CrossPromoX::CPX_showHouseIconsBannerFromServer() {
    Array* games = getGameItemsFromServer();
    if (!games) return CPX_showHouseIconsBanner();
    log("CrossPromoX: house icons banner from the server's list");
    return placeBanner(HouseIconsBannerLayer::create(games));
}

HouseIconsBannerLayer* CrossPromoX::CPX_showHouseIconsBanner() {
    log("CrossPromoX: house icons banner from the built-in list");
    return placeBanner(HouseIconsBannerLayer::create(getGameItemsFromLocal()));
}

HouseIconsBannerLayer* CrossPromoX::placeBanner(HouseIconsBannerLayer* banner) {
    if (!banner) return nullptr;
    houseBanner_ = banner;
    const float winH = Director::instance()->getWinSize().height;
    const float h = banner->getContentSize().height;
    // The banner starts just outside the window and moves in by its own height. In a window 800
    // high with a strip of 80, placement 1 goes from y 800 to 720; any other value goes from -80
    // to 0.
    if (GameManager::sharedGameManager()->houseBannerPlacement == 1) {
        banner->setPosition(0, winH);
        banner->runAction(MoveBy::create(kBannerSlideSeconds, Vec2(0, -h)));
    } else {
        banner->setPosition(0, -h);
        banner->runAction(MoveBy::create(kBannerSlideSeconds, Vec2(0, h)));
    }
    return banner;
}

void CrossPromoX::CPX_hideHouseIconsBanner() {
    // PlayGameScene::init switches houseIconsAllowed off, and while it is off this leaves the
    // banner as it is.
    if (GameManager::sharedGameManager()->houseIconsAllowed && houseBanner_) houseBanner_->setVisible(false);
}

PlayGameScene* CrossPromoX::CPX_showPlayGameScene(BaseScene* next) {
    log("CrossPromoX: promoted-games scene from the built-in list");
    return PlayGameScene::create(next, getGameItemsFromLocal());
}

PlayGameScene* CrossPromoX::CPX_showPlayGameSceneFromServer(BaseScene* next) {
    if (Array* games = getGameItemsFromServer()) {
        log("CrossPromoX: promoted-games scene from the server's list");
        return PlayGameScene::create(next, games);
    }
    return CPX_showPlayGameScene(next);
}

bool CrossPromoX::isOpenableStoreLink(const std::string& link) {
    size_t colon = link.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(link[i])));
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    // Something must follow "scheme://", and nothing that could end the text
    // early or start another argument on the way to the platform.
    if (link.compare(colon, 3, "://") != 0 || link.size() == colon + 3) return false;
    // The unsigned type matters here as well: bytes from 0x80 up pass, where a signed char would
    // put them below 0x20. Spaces and embedded null characters are refused.
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool CrossPromoX::CPX_openStoreLink(const std::string& link) {
    if (!isOpenableStoreLink(link)) {
        log("CrossPromoX: not opening the link \"%s\" (only http, https and market links are opened)",
            printable(link).c_str());
        return false;
    }
    // With the parental gate on, a grown-up answers before the store opens.
    GrownUpGuard::openURL(link);
    // True says only that the link went to the guard, not that a page has opened.
    return true;
}

void CrossPromoX::openGamePage(CrossPromo* game, const char* action) {
    if (!game) return;
    const std::string url = promoText(game->getMarketUrl());
    if (url.empty()) return;
    // Checked here as well as in CPX_openStoreLink, because the event goes out before the link is
    // opened and must not be sent for a refused one.
    if (!isOpenableStoreLink(url)) {
        CPX_openStoreLink(url);  // logs why it stays closed
        return;
    }
    GoogleAnalyticsX::GA_sendEvent("CrossPromoX", action, promoText(game->getPackageName()).c_str());
    CPX_openStoreLink(url);
}

std::string CrossPromoX::publisherSearchLink(const std::string& publisher) {
    // Escaping is needed for the link to open at all: a raw space, as in a two-word publisher
    // name, would make isOpenableStoreLink refuse it.
    return "market://search?q=" + eng::urlQueryEscaped("pub:" + publisher);
}

std::string CrossPromoX::storeDetailsLink(const std::string& packageName) {
    return "market://details?id=" + eng::urlQueryEscaped(packageName);
}
