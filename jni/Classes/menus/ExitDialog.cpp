/*
 * Asks whether to quit and carries out the answer. setContent builds a panel with a card, the
 * question and two buttons; either button disables the menu, shrinks the dialog and acts when the
 * shrinking has ended. Yes goes through quitGame, which stops the music and ends the director,
 * while no goes through removeExitDialog, which calls the owner back and removes the dialog.
 */
#include "menus/ExitDialog.h"
#include "core/GameManager.h"
#include "bridges/GoogleAnalyticsX.h"
#include "core/Overlay.h"
#include "core/SoundManager.h"

using namespace eng;

ExitDialog* ExitDialog::create() { return createWith<ExitDialog>(); }

ExitDialog* ExitDialog::create(Object* owner, const char* text, Handler onClose) {
    return createOverlay<ExitDialog>([&](ExitDialog* dialog) {
        dialog->owner = owner;
        dialog->onClose = onClose;
        // A null text becomes an empty one, since a std::string must not be assigned a null
        // pointer.
        dialog->text = text ? text : "";
    });
}

Scene* ExitDialog::scene() { return overlayScene<ExitDialog>(); }

bool ExitDialog::init() {
    Size win = Director::instance()->getWinSize();
    if (!ColorLayer::init(Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    setTouchEnabled(true);
    return true;
}

void ExitDialog::setContent() {
    if (panel) return;
    // Both sides from the design screen's width (the design box's, not the
    // window's), so the panel keeps its shape and fits its card on any window.
    const float designW = GameManager::getWidthAdjustedPoint(768);
    // Both sides share one base, so the ratio stays 7 to 4: a designW of 768 gives 537.6 by 307.2.
    const float pw = 0.7f * designW, ph = 0.4f * designW;
    panel = ColorLayer::create(Color4B(139, 119, 101, 0), pw, ph);
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor honoured, the position below names the panel's centre and not its lower left
    // corner.
    panel->setAnchorHonoured(true);
    panel->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(panel, 100);

    Sprite* card = Sprite::create("Images/Popup/background.png");
    card->setPosition(0.5f * pw, 0.5f * ph);
    panel->addChild(card);

    Label* question =
        Label::create("Do you want to quit ?", "Fonts/GROBOLD.ttf", 40 / Director::instance()->getContentScaleFactor());
    question->setColor(Color3B(0, 0, 0));
    question->setPosition(0.5f * pw, 0.65f * ph);
    panel->addChild(question);

    yesButton = ImageItem::create("Images/Popup/yes.png", "Images/Popup/yes.png", bind(this, &ExitDialog::destroySelf));
    // Yes stands to the right of no; the places are fractions of the panel, whose origin is its
    // lower left corner.
    yesButton->setPosition(0.6f * pw, 0.25f * ph);
    noButton = ImageItem::create("Images/Popup/no.png", "Images/Popup/no.png", bind(this, &ExitDialog::closeDialog));
    noButton->setPosition(0.4f * pw, 0.25f * ph);
    menu = Menu::create({yesButton, noButton});
    menu->setPosition(0, 0);
    panel->addChild(menu);
}

FiniteTimeAction* ExitDialog::shrink() const { return EaseBounceInOut::create(ScaleTo::create(0.25f, 0)); }

void ExitDialog::destroySelf(Object*) {
    // One answer per dialog: a second tap while it shrinks would answer again.
    if (menu) menu->setEnabled(false);
    // Ending the game waits for the shrink, so the yes event is sent about a quarter of a second
    // after the tap, while the no event goes out at once.
    runAction(Sequence::create({shrink(), CallFunc::create([this] { quitGame(); })}));
}

void ExitDialog::closeDialog(Object*) {
    if (menu) menu->setEnabled(false);
    runAction(Sequence::create({shrink(), CallFunc::create([this] { removeExitDialog(); })}));
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Quit Button Clicked", "No Clicks");
}

void ExitDialog::quitGame() {
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Quit Button Clicked", "Yes Clicks");
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    Director::instance()->end();
}

void ExitDialog::removeExitDialog() {
    // The callback comes before the removal, which may free the dialog that holds owner and
    // onClose.
    invoke(owner, onClose, nullptr);
    removeFromParent(true);
}
