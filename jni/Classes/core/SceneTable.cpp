#include "core/SceneTable.h"
#include "GameConfig.h"
#include "core/GameManager.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenuScene.h"
#include "promo/CrossPromoX.h"

using namespace eng;

namespace {

Scene* (*g_firstScene)() = nullptr;

bool s_loadingSceneFirst = config::START_WITH_LOADING_SCENE;
bool s_playGamePromo = config::SHOW_PLAY_GAME_PROMO;

}  // namespace

void SceneTable::startWith(Scene* (*build)()) { g_firstScene = build; }

void SceneTable::setStartWithLoadingScene(bool on, bool playGamePromo) {
    s_loadingSceneFirst = on;
    s_playGamePromo = playGamePromo;
}

bool SceneTable::startsWithLoadingScene() { return s_loadingSceneFirst; }

Scene* SceneTable::firstScene() {
    if (g_firstScene) return g_firstScene();
    if (!s_loadingSceneFirst) return MainMenuScene::scene();
    if (s_playGamePromo) GameManager::sharedGameManager()->showPlayGamePromo = true;
    Scene* scene = Scene::create();
    if (LoadingScene* splash = CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(MainMenuScene::create()))
        scene->addChild(splash);
    return scene;
}

void SceneTable::fadeTo(Scene* next) {
    if (next) Director::instance()->replaceScene(FadeTransition::create(kDuration, next, Color3B::white()));
}

void SceneTable::slideFromLeft(Scene* next) {
    if (next) Director::instance()->replaceScene(MoveInTransition::create(kDuration, next, Side::Left));
}

void SceneTable::slideFromRight(Scene* next) {
    if (next) Director::instance()->replaceScene(MoveInTransition::create(kDuration, next, Side::Right));
}
