/*
 * Shows a splash for a fixed wait and then fades to the next scene. init sets the background, adds
 * the spinning circle and starts the timed action that ends in moveWithoutLoadComplete. That
 * method starts the server fetch if it is still pending, and its paths all meet in
 * moveToNextScene, where movedOn lets the change happen once.
 */
#include "menus/LoadingScene.h"

#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "promo/CrossPromoX.h"
#include "promo/PlayGameScene.h"

using namespace eng;

namespace {

// Orientation 2 means landscape and brand 1 picks the first pair of pictures; any other value
// falls back to portrait or to the second pair.
const char* splashPicture() {
    GameManager* gm = GameManager::sharedGameManager();
    const bool landscape = gm->screenOrientation == 2;
    if (gm->publisherBrand == 1)
        return landscape ? "CrossPromoX/splash-veltoapps-landscape.png" : "CrossPromoX/splash-veltoapps-portrait.png";
    return landscape ? "CrossPromoX/splash-quillaby-landscape.png" : "CrossPromoX/splash-quillaby-portrait.png";
}

}  // namespace

LoadingScene* LoadingScene::create(BaseScene* next) { return createWith<LoadingScene>(next); }

bool LoadingScene::init(BaseScene* next) {
    if (!BaseScene::init()) return false;
    GameManager::sharedGameManager()->houseIconsAllowed = false;
    nextScene = next;
    setBackground(splashPicture());
    // Read after setBackground has made the background and before setContents, which places the
    // circle by this size.
    backgroundSize = background->getContentSize();
    setContents();
    return true;
}

LoadingScene::~LoadingScene() { CrossPromoX::sharedCrossPromoX()->CPX_releaseLoading(this); }

void LoadingScene::setLoadingSprite() {
    loadingCircle = Sprite::create("CrossPromoX/loading_circle.png");
    loadingCircle->setPosition(0.5f * backgroundSize.width, 0.225f * backgroundSize.height);
    loadingCircle->setScale(0.45f);
    loadingCircle->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    background->addChild(loadingCircle);
}

void LoadingScene::setContents() {
    setLoadingSprite();
    // The fade changes nothing visible: it times the wait.
    runAction(Sequence::create({
        FadeTo::create(kWaitSeconds, 255),
        CallFunc::create([this]() { moveWithoutLoadComplete(); }),
    }));
}

void LoadingScene::moveWithoutLoadComplete() {
    // The fetch runs once per process; a splash shown after it still leads
    // on rather than keeping the player on it.
    if (!GameManager::sharedGameManager()->serverRequestPending) {
        moveToNextScene();
        return;
    }
    // Both remaining paths start the fetch and then move on; they differ in the line they log.
    if (CrossPromoX::sharedCrossPromoX()->isSignedInAnswered()) {
        onSignedInResponse();
        return;
    }
    log("GPS>> moveWithoutLoadComplete");
    GameManager::sharedGameManager()->initiateVeltoGRPSDK();
    moveToNextScene();
}

void LoadingScene::onSignedInResponse() {
    log("GPS>> onSignedInResponse");
    GameManager::sharedGameManager()->initiateVeltoGRPSDK();
    moveToNextScene();
}

void LoadingScene::moveToNextScene() {
    // The list may arrive inside the fetch started at the end of the wait,
    // or any time later: the splash leads on once.
    if (movedOn) return;
    if (!nextScene) {
        log("LoadingScene: no scene to move on to");
        return;
    }
    // Set before the change of scene starts, so a call arriving during the fade returns above. It
    // is set after the null check, so a splash without a next scene does not count as moved on.
    movedOn = true;
    BaseScene* successor = nextScene;
    if (GameManager::sharedGameManager()->showPlayGamePromo) {
        // The promoted scene is handed nextScene; when none comes back, the splash goes to
        // nextScene directly.
        if (BaseScene* promo = CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameSceneFromServer(nextScene))
            successor = promo;
    }
    Scene* scene = Scene::create();
    scene->addChild(successor);
    SceneTable::fadeTo(scene);
}
