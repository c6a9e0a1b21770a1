// The hint that slides up in a salon scene when a still-locked bonus item is
// tapped: the item with its padlock in the board's window and the day it
// comes on its badge, so a child who cannot read sees what and when. The
// scene base moves it.
#pragma once
#include "catalogue/BaseItem.h"
#include "eng/Engine.h"

class PlayBonusMessage : public eng::ColorLayer {
public:
    static PlayBonusMessage* create(eng::Object* owner);
    static PlayBonusMessage* create();
    static eng::Scene* scene();
    bool init() override;
    void setContent();
    // Shows this item (none: the bare board) and its day from the daily
    // bonus's list.
    void showItem(BaseItem* item);

    eng::Object* owner = nullptr;  // the scene, not owned
    eng::Sprite* board = nullptr;  // child of the layer
    eng::Ref<BaseItem> item;
    eng::Sprite* itemPicture = nullptr;  // children of the board, while an item shows
    eng::Sprite* padlock = nullptr;
    eng::Label* dayLabel = nullptr;
};
