// The cross-promotion manager: a never-shown layer used as the process-wide
// owner of the promoted-games state. It chooses between the server's list and
// the built-in one, builds the house icons banner and the play-game scene,
// and moves a waiting loading scene on when the server's list arrives.
#pragma once
#include <string>
#include "eng/Engine.h"

class BaseScene;
class CrossPromo;
class HouseIconsBannerLayer;
class LoadingScene;
class PlayGameScene;

// A promoted game's text as it may be used: empty when it has none.
inline std::string promoText(const char* s) { return s ? std::string(s) : std::string(); }

class CrossPromoX : public eng::Layer {
public:
    static CrossPromoX* sharedCrossPromoX();
    bool init() override;

    // The platform's game-service sign-in has answered (connected or failed).
    void CPX_onSignedInResponse();
    bool isSignedInAnswered() const { return signedInAnswered_; }

    // The server client's list (sorted by priority, possibly empty). Moves a
    // registered loading scene on.
    void CPX_setGamesItemsOnResponse(eng::Array* games);

    // A new loading scene leading to `next`, registered so that the server's
    // list can move it on; the caller shows it.
    LoadingScene* CPX_showLoadingScene(BaseScene* next);
    // Forgets the registered loading scene. With a scene given, only if it is
    // the registered one (an older scene going away leaves a newer one be).
    void CPX_releaseLoading(LoadingScene* which = nullptr);
    LoadingScene* getLoadingScene() const { return loadingScene_; }

    // A new house icons banner, slid in from the edge the game manager names;
    // the caller adds it to its scene. Null only if no layer can be set up.
    HouseIconsBannerLayer* CPX_showHouseIconsBannerFromServer();
    HouseIconsBannerLayer* CPX_showHouseIconsBanner();
    // Makes the last banner invisible when house icons are allowed.
    void CPX_hideHouseIconsBanner();
    HouseIconsBannerLayer* getHouseBanner() const { return houseBanner_.get(); }

    // The promoted-games scene in front of `next`, the caller shows it.
    PlayGameScene* CPX_showPlayGameScene(BaseScene* next);
    PlayGameScene* CPX_showPlayGameSceneFromServer(BaseScene* next);

    // The server's list when every icon of it loads, else null.
    eng::Array* getGameItemsFromServer();
    // A new built-in list of the studio's games (this one among them).
    eng::Array* getGameItemsFromLocal();

    // Opens a store or web link from a promoted game. Links come from the
    // network, so only http, https and market links are opened; anything
    // else is logged and dropped. Answers whether the link was handed on.
    static bool CPX_openStoreLink(const std::string& link);
    static bool isOpenableStoreLink(const std::string& link);
    // A tap on a promoted game: its store page with the analytics event of
    // `action` ("CrossPromoX" category, the package as label). A game
    // without a store link does nothing; a refused link sends no event.
    static void openGamePage(CrossPromo* game, const char* action);
    // The store's search for a publisher's games.
    static std::string publisherSearchLink(const std::string& publisher);
    // The store's page of one package.
    static std::string storeDetailsLink(const std::string& packageName);

private:
    static CrossPromoX* s_sharedCrossPromoX;
    HouseIconsBannerLayer* placeBanner(HouseIconsBannerLayer* banner);
    bool signedInAnswered_ = false;
    eng::Ref<eng::Array> serverGames_;
    LoadingScene* loadingScene_ = nullptr;  // not owned; it unregisters itself
    eng::Ref<HouseIconsBannerLayer> houseBanner_;
};
