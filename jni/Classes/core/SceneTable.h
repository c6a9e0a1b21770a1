// The ways between scenes: a fade of 0.5 s through white, or a move-in of
// 0.5 s from a side, and the first scene of the game (shown without any
// transition).
#pragma once
#include "eng/Engine.h"

class SceneTable {
public:
    static constexpr float kDuration = 0.5f;
    // The main menu, or with the loading-scene start switched on the splash
    // leading to it (the one server fetch starts there); a host's start hook
    // goes before both.
    static eng::Scene* firstScene();
    // A host's tester option may start the game elsewhere: the launch then
    // builds its first scene with `build` instead of the main menu.
    static void startWith(eng::Scene* (*build)());
    // Start-up switches: their defaults are the build's settings
    // START_WITH_LOADING_SCENE and SHOW_PLAY_GAME_PROMO; the desktop host
    // may turn them on for a run before the launch.
    static void setStartWithLoadingScene(bool on, bool playGamePromo);
    static bool startsWithLoadingScene();
    // Each replaces the running scene with `next`, which the caller built
    // anew through its class's scene().
    static void fadeTo(eng::Scene* next);
    static void slideFromLeft(eng::Scene* next);
    static void slideFromRight(eng::Scene* next);
};
