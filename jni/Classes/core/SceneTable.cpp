#include "core/SceneTable.h"
#include "menus/MainMenuScene.h"

using namespace eng;

namespace {
Scene* (*g_firstScene)() = nullptr;
}

void SceneTable::startWith(Scene* (*build)()) { g_firstScene = build; }

Scene* SceneTable::firstScene() {
    if (g_firstScene) return g_firstScene();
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
