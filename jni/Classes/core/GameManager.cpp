#include "core/GameManager.h"
#include <string>
#include "GameConfig.h"
#include "ads/VeltoAdServiceX.h"
#include "bridges/GameCenter.h"
#include "catalogue/DataProvider.h"
#include "core/Player.h"
#include "promo/CrossPromoX.h"
#include "server/VeltoGRPServer.h"

using namespace eng;

GameManager* GameManager::m_mySingleton = nullptr;


GameManager* GameManager::sharedGameManager() {
    if (!m_mySingleton) {
        m_mySingleton = new GameManager();
        m_mySingleton->init();
    }
    return m_mySingleton;
}

bool GameManager::init() {
    publisherBrand = 1;
    screenOrientation = 1;
    houseBannerPlacement = 1;
    firstCharacterSelection = true;
    signInDisabled = true;
    showPlayGamePromo = false;
    houseAdBannerShown = false;
    houseIconsAllowed = false;
    serverRequestPending = true;
    mainMenu = nullptr;
    selectedCharacter = 1;
    isAfterFirstSession = false;
    server = nullptr;

    getData();
    player = Player::create();
    VeltoAdServiceX::sharedVeltoAdServiceX()->NAS_Initialize();
    return true;
}

void GameManager::getData() {
    hairStyles = DataProvider::getHairStylesData();
    hairColors = DataProvider::getHairColorsData();
    crowns = DataProvider::getCrownsData();
    necklaces = DataProvider::getNecklacesData();
}

// Design lengths land in the window's design box, not in the window: on a
// tall phone the window is taller than the box, and stretching a height to it
// would pull things apart from what the backgrounds show.
float GameManager::getHeightAdjustedPoint(float y) {
    return y * Director::instance()->getDesignBox().size.height / kDesignHeight;
}

float GameManager::getWidthAdjustedPoint(float x) {
    return x * Director::instance()->getDesignBox().size.width / kDesignWidth;
}

bool GameManager::checkAfterFisrtSession() {
    isAfterFirstSession = false;
    SettingsStore* store = SettingsStore::instance();
    if (store->getBool("isAfterFirstSession", false)) {
        isAfterFirstSession = true;
    } else {
        store->setBool("isAfterFirstSession", true);
        store->setInteger("GameSessionCount", 0);
        store->flush();
    }
    return isAfterFirstSession;
}

void GameManager::initiateVeltoGRPSDK() {
    if (!serverRequestPending) return;
    log("SDK::TEST::initiateVeltoGRPSDK()");
    std::string email, token;
    if (GameCenter::isSignedIn()) {
        if (const char* e = GameCenter::getUserEmailAddress()) email = e;
        if (const char* t = GameCenter::getUserGPAuthToken()) token = t;
    }
    server = VeltoGRPServer::instance();
    server->setAdDelegate(this);
    // Cleared before the call: the answer may come synchronously (from the
    // cache) and reach code that asks whether a fetch is still pending.
    serverRequestPending = false;
    server->gameImplementationAPI(config::GAME_IMPLEMENTATION_KEY, email.c_str(), token.c_str());
}

void GameManager::onAdMediationResponse(Dictionary* placements) {
    log("SDK::Ad Mediation Dictionary Received");
    VeltoAdServiceX::sharedVeltoAdServiceX()->configureDictionary(placements);
}

void GameManager::onCrossPromoResponse(Array* games, bool superCrossPromo) {
    log("GRPSDK::Delegate Received");
    log("GRPSDK::SuperCrossPromo Value : %s", superCrossPromo ? "True" : "False");
    if (games) CrossPromoX::sharedCrossPromoX()->CPX_setGamesItemsOnResponse(games);
}
