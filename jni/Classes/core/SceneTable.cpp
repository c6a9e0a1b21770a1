#include "core/SceneTable.h"
#include "core/SceneNames.h"
#include "menus/MainMenuScene.h"

using namespace eng;

// A tester's start request (the host's --start-scene) skips the way to its
// scene; without one the game opens on its main menu.
Scene* SceneTable::firstScene() {
    if (SceneNames::hasStartRequest()) return SceneNames::buildRequestedStart();
    return MainMenuScene::scene();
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
