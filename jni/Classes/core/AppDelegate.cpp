#include "core/AppDelegate.h"
#include <jni.h>
#include "GameConfig.h"
#include "ads/VeltoAdServiceX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "catalogue/BaseItem.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "menus/DailyBonus.h"

using namespace eng;

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::registerDailyBonusItems() {
    // Creating the daily bonus first lets it stamp a first launch before the
    // catalogue exists; the first catalogue read then builds the manager.
    DailyBonus* bonus = DailyBonus::dailyLoginBouns();
    for (size_t i = 3; i <= 5; ++i) {
        GameManager* gm = GameManager::sharedGameManager();
        bonus->addBonusItem(gm->hairStyles->at<BaseItem>(i));
        bonus->addBonusItem(gm->hairColors->at<BaseItem>(i));
        bonus->addBonusItem(gm->crowns->at<BaseItem>(i));
        bonus->addBonusItem(gm->necklaces->at<BaseItem>(i));
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    Random::seed(Random::launchSeed());
    Files::instance()->setResourceDirectory("Images");

    Director* director = Director::instance();
    // The whole 768 x 1024 design screen fits every window, tall phone or
    // landscape tablet; the margins around it belong to the backgrounds.
    director->fitDesignSize(Size(GameManager::kDesignWidth, GameManager::kDesignHeight));
    director->setDisplayStats(false);
    director->setDepthTest(false);
    director->setAnimationInterval(1.0 / 60);

    registerDailyBonusItems();
    GoogleAnalyticsX::GA_initServices(config::GA_TRACKING_ID);

    director->runWithScene(SceneTable::firstScene());

    VeltoAdServiceX* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    ads->NAS_InitInterstitial("game_start");
    ads->NAS_InitInterstitial("game_end");
    ads->NAS_CB_InitMoreApps();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    Director::instance()->pause();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::instance()->resume();
    SoundManager::sharedSoundManager()->resumeBackgroundMusic();
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    Java::setVM(vm);
    return JNI_VERSION_1_4;
}

// Called each time the drawing surface is created. The first time brings the
// game to life; later times only restore what the lost graphics context held.
JNIEXPORT void JNICALL Java_org_salonengine_EngineRenderer_nativeInit(JNIEnv* env, jclass cls, jint w, jint h) {
    if (!Application::instance()) {
        Director::instance()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
        AppDelegate* app = new AppDelegate();  // lives as long as the process
        app->run();
        return;
    }
    TextureCache::instance()->reloadAllTextures();
    Texture::invalidateAll();
    if (Renderer* r = Director::instance()->getRenderer()) r->resetGraphicsState();
    NotificationCenter::instance()->postNotification("event_come_to_foreground");
}

}  // extern "C"
