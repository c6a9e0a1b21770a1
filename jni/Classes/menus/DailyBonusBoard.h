// The status board of the daily bonus: all twelve bonus days with their
// items, a tick on each one earned. Days 1 to 11 scroll sideways in a strip,
// day 12 stands apart below it. Reads the lock flags once, when built.
#pragma once
#include <string>
#include <vector>
#include "eng/Engine.h"

class DailyBonusBoard : public eng::ColorLayer {
public:
    // onClose is called on owner (with no object) once the board has shrunk.
    static DailyBonusBoard* create(eng::Object* owner, eng::Handler onClose);
    static DailyBonusBoard* create();
    static eng::Scene* scene();
    // Every picture the board shows: the main menu has them decoded over the
    // frames after its first, so the tap that opens the board does not wait
    // for them.
    static std::vector<std::string> pictures();
    bool init() override;
    void setContent();

    void destroySelf(eng::Object* sender);  // the close button
    // The back key closes it as its button would, before anything under it
    // (the main menu's quit question) hears the key.
    void keyBackClicked() override { destroySelf(nullptr); }
    bool takesKeysAlone() const override { return true; }
    // The day boxes answer a tap without changing anything.
    void menuItemButtonClick(eng::Object* sender);
    void lastMenuItemButtonClick(eng::Object* sender);

    bool closing = false;          // shrinking away: a second close does nothing
    eng::Object* owner = nullptr;  // not owned
    eng::Handler onClose = nullptr;
    eng::Ref<eng::Array> dayCells;  // menu items of days 11 down to 1, in that order
    eng::ScrollView* dayStrip = nullptr;
    eng::Array* bonusItems = nullptr;  // the daily bonus's list, not owned

    eng::Sprite* board = nullptr;
    eng::Menu* closeMenu = nullptr;
    eng::MenuItem* closeButton = nullptr;
    eng::Menu* dayMenu = nullptr;       // the strip's cells
    eng::MenuItem* lastCell = nullptr;  // day 12

private:
    // The item's picture, the day's label and the tick when earned.
    void decorateCell(eng::MenuItem* cell, eng::Object* item, int day);
};
