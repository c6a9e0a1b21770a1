// The congratulation pop-up the main menu shows when the daily check has just
// granted an item: the text, the item's picture big under an okay button that
// shrinks it away.
#pragma once
#include "catalogue/BaseItem.h"
#include "eng/Engine.h"

class DailyBonusMessage : public eng::ColorLayer {
public:
    // onClose is called on owner (with no object) once the pop-up has shrunk.
    static DailyBonusMessage* create(eng::Object* owner, const char* text, eng::Handler onClose);
    // The same, with the picture of the item just granted (none for null).
    static DailyBonusMessage* create(eng::Object* owner, const char* text, eng::Handler onClose, BaseItem* item);
    static DailyBonusMessage* create();
    static eng::Scene* scene();
    bool init() override;
    void setContent();
    void addItemPicture();

    void destroySelf(eng::Object* sender);  // okay
    // The back key closes it as its button would, before anything under it
    // (the main menu's quit question) hears the key.
    void keyBackClicked() override { destroySelf(nullptr); }
    bool takesKeysAlone() const override { return true; }

    bool closing = false;          // shrinking away: a second close does nothing
    eng::Object* owner = nullptr;  // not owned
    eng::Handler onClose = nullptr;
    eng::Ref<eng::String> message;
    eng::Ref<BaseItem> item;
    eng::Sprite* itemPicture = nullptr;  // child of the board
    eng::Sprite* board = nullptr;
    eng::Label* label = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItem* okayButton = nullptr;
};
