// The ways between scenes: a fade of 0.5 s through white, or a move-in of
// 0.5 s from a side, and the first scene of the game (shown without any
// transition).
#pragma once
#include "eng/Engine.h"

class SceneTable {
public:
    static constexpr float kDuration = 0.5f;
    static eng::Scene* firstScene();
    // A host's tester option may start the game elsewhere: the launch then
    // builds its first scene with `build` instead of the main menu.
    static void startWith(eng::Scene* (*build)());
    // Each replaces the running scene with `next`, which the caller built
    // anew through its class's scene().
    static void fadeTo(eng::Scene* next);
    static void slideFromLeft(eng::Scene* next);
    static void slideFromRight(eng::Scene* next);
};
