// The question the main menu asks when the device back key is pressed: yes
// ends the game, no closes the dialog and hands the menu back to its owner.
#pragma once
#include <string>
#include "eng/Engine.h"

class ExitDialog : public eng::ColorLayer {
public:
    // onClose is called on owner (with no object) only when the player says no.
    static ExitDialog* create(eng::Object* owner, const char* text, eng::Handler onClose);
    static ExitDialog* create();
    static eng::Scene* scene();
    bool init() override;
    void setContent();

    void destroySelf(eng::Object* sender);  // yes
    void closeDialog(eng::Object* sender);  // no
    void quitGame();
    void removeExitDialog();

    eng::Object* owner = nullptr;  // not owned
    eng::Handler onClose = nullptr;
    std::string text;  // kept, not shown
    eng::ColorLayer* panel = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItem* yesButton = nullptr;
    eng::MenuItem* noButton = nullptr;

private:
    eng::FiniteTimeAction* shrink() const;
};
