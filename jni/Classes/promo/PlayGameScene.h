// The promoted-games scene between the splash and the game: a card with this
// game's icon, title and Play button, and below it a scrolling row of the
// studio's games that are not installed yet, each opening its store page.
#pragma once
#include "core/BaseScene.h"

class PlayGameScene : public BaseScene {
public:
    static PlayGameScene* create(BaseScene* next, eng::Array* games);
    bool init(BaseScene* next, eng::Array* games);

    void setContents();
    void setPlayGame();
    void setIconScroll();
    void gameItemCallBack(eng::Object* sender);
    // The Play button.
    void moveToNextScene(eng::Object* sender = nullptr);

    // The back key leaves the scene as it is.
    void keyBackClicked() override {}

    eng::Ref<eng::Array> games;  // CrossPromo, in list order
    eng::Ref<eng::Array> items;  // the row's icons
    eng::Ref<BaseScene> nextScene;

    eng::ColorLayer* card = nullptr;
    eng::Sprite* gameIcon = nullptr;
    eng::Label* title = nullptr;
    eng::MenuItem* playButton = nullptr;
    eng::ColorLayer* row = nullptr;  // null when every game is installed
    eng::ScrollView* scroll = nullptr;
    bool movedOn = false;
};
