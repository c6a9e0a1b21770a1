// The game's scenes and the ways between them, as one table: a row per
// full-screen scene with its name, its class, the factory that builds it
// anew, and its next and back ways (the scene each leads to and the
// transition: a fade of 0.5 s through white, or a move-in of 0.5 s from a
// side). A scene's next and back buttons go through its row, and the
// desktop host's scene names are the same rows. A new scene is its class
// and its row. Also the first scene of the game (shown without any
// transition).
#pragma once
#include <vector>
#include "eng/Engine.h"

enum class SceneId {
    MainMenu,
    CharacterSelection,
    Washing,
    Drying,
    Combing,
    Cutting,
    Styling,
    Decoration,
    End,
    Loading,
    Promo,
    Album,
};

class SceneTable {
public:
    static constexpr float kDuration = 0.5f;

    enum class Way { None, Fade, SlideFromLeft, SlideFromRight };
    struct Step {
        SceneId to;
        Way way;  // None: there is no such way from this scene
    };
    struct Row {
        SceneId id;
        const char* name;       // "washing": what a tester types
        const char* className;  // "HairWashingScene"
        eng::Scene* (*factory)();
        Step next, back;
    };
    // In play order, then the splash, the promoted-games scene and the album.
    static const std::vector<Row>& rows();
    static const Row& row(SceneId id);

    // Replace the running scene with the one the row's next (back) way
    // leads to, built anew through its factory, with that way's transition.
    // False (nothing changes) when the row has no such way.
    static bool goNext(SceneId from);
    static bool goBack(SceneId from);
    // The same for a scene reached by a button of its own (the main menu's
    // album button), not by a next or back way.
    static void goTo(SceneId to, Way way);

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
    // anew through its class's scene(): for the scenes that lead on to a
    // scene they are given (the splash, the promoted-games scene).
    static void fadeTo(eng::Scene* next);
    static void slideFromLeft(eng::Scene* next);
    static void slideFromRight(eng::Scene* next);
};
