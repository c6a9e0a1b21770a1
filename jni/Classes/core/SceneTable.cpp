/*
 * Moves the game from scene to scene by looking ways up in one table. A scene asks for its next or
 * back way by its own id; its row gives the target and the transition, the target's row gives the
 * factory, and the new scene replaces the running one through the director. The first scene is
 * chosen apart from this, from a host's hook and two switches kept here, which must therefore be
 * set before the launch asks for it.
 */
#include "core/SceneTable.h"
#include "GameConfig.h"
#include "album/AlbumScene.h"
#include "core/GameManager.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenuScene.h"
#include "promo/CrossPromoX.h"
#include "promo/PlayGameScene.h"
#include "salon/CharacterSelectionScene.h"
#include "salon/DecorationScene.h"
#include "salon/EndGameScene.h"
#include "salon/HairCombScene.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairDryingScene.h"
#include "salon/HairStyleScene.h"
#include "salon/HairWashingScene.h"

using namespace eng;

namespace {

// Null until a host calls startWith; while null, the switches below decide the first scene.
Scene* (*g_firstScene)() = nullptr;

bool s_loadingSceneFirst = config::START_WITH_LOADING_SCENE;
bool s_playGamePromo = config::SHOW_PLAY_GAME_PROMO;

// The splash and the promoted-games scene lead on to the scene they are
// given: the main menu, as after a start of the app.
Scene* inScene(Layer* layer) {
    Scene* s = Scene::create();
    if (layer) s->addChild(layer);
    return s;
}
Scene* loadingScene() { return inScene(LoadingScene::create(MainMenuScene::create())); }
Scene* promoScene() {
    return inScene(CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameSceneFromServer(MainMenuScene::create()));
}

using Way = SceneTable::Way;
// The MainMenu in it is only a filler: a step's target counts only when its way is not None.
constexpr SceneTable::Step kNone{SceneId::MainMenu, Way::None};

void change(Way way, Scene* next) {
    switch (way) {
    case Way::Fade: SceneTable::fadeTo(next); break;
    case Way::SlideFromLeft: SceneTable::slideFromLeft(next); break;
    case Way::SlideFromRight: SceneTable::slideFromRight(next); break;
    case Way::None: break;
    }
}

// The way is tested before the factory runs, so a row without such a way builds nothing and the
// running scene stays. For example, goNext(Washing) finds {Drying, Fade}, builds the scene through
// HairDryingScene::scene and fades to it; goNext(Album) finds kNone and returns false.
bool take(const SceneTable::Step& step) {
    if (step.way == Way::None) return false;
    change(step.way, SceneTable::row(step.to).factory());
    return true;
}

}  // namespace

// Built at the first call and kept from then on, so references to its rows stay valid. A factory
// is stored as a pointer and not called here: filling the table creates no scene.
const std::vector<SceneTable::Row>& SceneTable::rows() {
    static const std::vector<Row> table = {
        // The main menu's play button.
        {SceneId::MainMenu,
         "main-menu",
         "MainMenuScene",
         &MainMenuScene::scene,
         {SceneId::CharacterSelection, Way::Fade},
         kNone},
        // Choosing a princess.
        {SceneId::CharacterSelection,
         "character-selection",
         "CharacterSelectionScene",
         &CharacterSelectionScene::scene,
         {SceneId::Washing, Way::SlideFromRight},
         kNone},
        {SceneId::Washing,
         "washing",
         "HairWashingScene",
         &HairWashingScene::scene,
         {SceneId::Drying, Way::Fade},
         {SceneId::CharacterSelection, Way::Fade}},
        {SceneId::Drying,
         "drying",
         "HairDryingScene",
         &HairDryingScene::scene,
         {SceneId::Combing, Way::Fade},
         {SceneId::Washing, Way::Fade}},
        {SceneId::Combing,
         "combing",
         "HairCombScene",
         &HairCombScene::scene,
         {SceneId::Cutting, Way::Fade},
         {SceneId::Drying, Way::Fade}},
        {SceneId::Cutting,
         "cutting",
         "HairCuttingScene",
         &HairCuttingScene::scene,
         {SceneId::Styling, Way::Fade},
         {SceneId::Combing, Way::Fade}},
        {SceneId::Styling,
         "styling",
         "HairStyleScene",
         &HairStyleScene::scene,
         {SceneId::Decoration, Way::Fade},
         {SceneId::Cutting, Way::Fade}},
        {SceneId::Decoration,
         "decoration",
         "DecorationScene",
         &DecorationScene::scene,
         {SceneId::End, Way::Fade},
         {SceneId::Styling, Way::Fade}},
        // Next character, and back by its main-menu button (it has no back
        // button, so the device back key quits there).
        {SceneId::End,
         "end",
         "EndGameScene",
         &EndGameScene::scene,
         {SceneId::CharacterSelection, Way::Fade},
         {SceneId::MainMenu, Way::SlideFromLeft}},
        // These two lead on to the scene they are given.
        {SceneId::Loading, "loading", "LoadingScene", &loadingScene, kNone, kNone},
        {SceneId::Promo, "promo", "PlayGameScene", &promoScene, kNone, kNone},
        // Opened by the main menu's album button; its close button and the
        // device back key go back.
        {SceneId::Album, "album", "AlbumScene", &AlbumScene::scene, kNone, {SceneId::MainMenu, Way::Fade}},
    };
    return table;
}

// Searches by id, so the order of the rows doesn't matter to it. An id without a row gets the
// first one, the main menu, which is why that row must stay at the front and the table must not be
// empty.
const SceneTable::Row& SceneTable::row(SceneId id) {
    const std::vector<Row>& table = rows();
    for (const Row& r : table)
        if (r.id == id) return r;
    return table.front();
}

bool SceneTable::goNext(SceneId from) { return take(row(from).next); }

bool SceneTable::goBack(SceneId from) { return take(row(from).back); }

// Unlike goNext and goBack, this builds the target before looking at the way, so callers pass a
// way other than None.
void SceneTable::goTo(SceneId to, Way way) { change(way, row(to).factory()); }

void SceneTable::startWith(Scene* (*build)()) { g_firstScene = build; }

void SceneTable::setStartWithLoadingScene(bool on, bool playGamePromo) {
    s_loadingSceneFirst = on;
    s_playGamePromo = playGamePromo;
}

bool SceneTable::startsWithLoadingScene() { return s_loadingSceneFirst; }

// The host's hook wins over both switches, and the promo switch counts only together with the
// splash: with (false, true) the game starts at the main menu and the promo flag is left alone.
Scene* SceneTable::firstScene() {
    if (g_firstScene) return g_firstScene();
    if (!s_loadingSceneFirst) return MainMenuScene::scene();
    // Raised before the splash is made, so that whatever runs during its making already finds the
    // flag set. It is only ever raised here, not cleared.
    if (s_playGamePromo) GameManager::sharedGameManager()->showPlayGamePromo = true;
    Scene* scene = Scene::create();
    if (LoadingScene* splash = CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(MainMenuScene::create()))
        scene->addChild(splash);
    return scene;
}

// A null scene, as from a factory that failed, leaves the running one in place; the two slides
// below keep the same rule.
void SceneTable::fadeTo(Scene* next) {
    if (next) Director::instance()->replaceScene(FadeTransition::create(kDuration, next, Color3B::white()));
}

void SceneTable::slideFromLeft(Scene* next) {
    if (next) Director::instance()->replaceScene(MoveInTransition::create(kDuration, next, Side::Left));
}

void SceneTable::slideFromRight(Scene* next) {
    if (next) Director::instance()->replaceScene(MoveInTransition::create(kDuration, next, Side::Right));
}
