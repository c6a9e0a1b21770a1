/*
 * Lets the player pick a hair style and a colour for it, and redraws the princess's hair after
 * each choice. A button opens a picker, which locks the scene until its close callback,
 * enableTouches, unlocks it. The picker hands the chosen item to hairStyleSelected or
 * hairColorSelected; these turn away locked bonus items, write the choice into the shared player
 * record, throw the old hair sprite away and have PrincessLook build a new one. The record has to
 * be cleared before the princess is built, because building her writes the first style into it.
 */
#include "salon/HairStyleScene.h"
#include "bridges/GoogleAnalyticsX.h"
#include "catalogue/GridLayer.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "salon/PrincessLook.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;

namespace {
// The z order among the scene's own children. The button menu's 6 counts inside the background, so
// the two numbers are not compared with each other.
constexpr int kPickerZ = 9;
// A missing name becomes an empty string, so callers can test or log it without a null check.
std::string text(String* s) { return s ? s->str() : std::string(); }
}  // namespace

Scene* HairStyleScene::scene() { return sceneWith<HairStyleScene>(); }

HairStyleScene* HairStyleScene::create() { return createWith<HairStyleScene>(); }

bool HairStyleScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Hairstyling Screen");
    // Every visit starts from a clean look, also when coming back from
    // decoration.
    Player* look = GameManager::sharedGameManager()->player;
    // These four go before setContent, since addCharacter stores the first style in the same
    // record; cleared afterwards, the record would no longer match the hair on screen.
    look->crown = nullptr;
    look->hairColor = nullptr;
    look->hairStyle = nullptr;
    look->necklace = nullptr;
    setTouchEnabled(true);
    GameManager* gm = GameManager::sharedGameManager();
    // The pictures of both grids are joined into one list, styles first, and handed over together
    // with the background.
    std::vector<std::string> pickers = GridLayer::picturesFor(gm->hairStyles);
    for (const std::string& p : GridLayer::picturesFor(gm->hairColors)) pickers.push_back(p);
    setBackground("HairDryingScene/bg.png", pickers);
    setNavButtons(true);
    setContent();
    return true;
}

void HairStyleScene::setContent() {
    addCharacter();
    addButtons();
}

void HairStyleScene::addCharacter() {
    PrincessLook::Figure f = PrincessLook::addPrincess(background);
    princess = f.princess;
    eyes = f.eyes;
    lips = f.lips;
    // The face takes the three sprites just made and the coach, so it can be attached only after
    // they are assigned.
    face = SalonPrincessFace::attach(princess, eyes, lips, coach);
    GameManager* gm = GameManager::sharedGameManager();
    // With no catalogue, an empty one or a first entry of another type this is null, and the null
    // goes to both the record and addHair.
    Hair* first =
        gm->hairStyles && gm->hairStyles->count() ? dynamic_cast<Hair*>(gm->hairStyles->objectAtIndex(0)) : nullptr;
    gm->player->hairStyle = first;
    hair = PrincessLook::addHair(princess, first, nullptr);
}

void HairStyleScene::addButtons() {
    const float W = background->getContentSize().width, H = background->getContentSize().height;
    styleButton = ImageItem::create("Buttons/hair_styles.png", "Buttons/hair_styles.png",
                                    bind(this, &HairStyleScene::hairStyleCallback));
    styleButton->setPosition(0.35f * W, 0.83f * H);
    // This button's pulse lasts 1.2 s and the colour button's 1.5 s, so the two drift apart and
    // meet again after 6 s.
    styleButton->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.6f, 1.05f), ScaleTo::create(0.6f, 1.0f)})));
    colorButton = ImageItem::create("Buttons/hair_color.png", "Buttons/hair_color.png",
                                    bind(this, &HairStyleScene::hairColorCallback));
    colorButton->setPosition(0.65f * W, 0.83f * H);
    colorButton->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.75f, 0.95f), ScaleTo::create(0.75f, 1.05f)})));
    buttonMenu = Menu::create({styleButton, colorButton});
    buttonMenu->setPosition(0, 0);
    background->addChild(buttonMenu, 6);
}

void HairStyleScene::hairStyleCallback(Object*) {
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "HairStyle Button Clicked");
    openPicker(GameManager::sharedGameManager()->hairStyles, handler(&HairStyleScene::hairStyleSelected));
}

void HairStyleScene::hairColorCallback(Object*) {
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "HairColor Button Clicked");
    openPicker(GameManager::sharedGameManager()->hairColors, handler(&HairStyleScene::hairColorSelected));
}

// Shared by both buttons; they differ just in the list and the selection callback. Touches and the
// menu are turned off together here and come back together in enableTouches, the new picker's
// close callback. The old picker's close is asked for with a null argument before the pointer is
// overwritten.
void HairStyleScene::openPicker(Array* items, Handler onSelect) {
    setTouchEnabled(false);
    buttonMenu->setEnabled(false);
    SoundManager::sharedSoundManager()->playButtonClick();
    // A picker that already closed takes no second close, so the buttons
    // stay off while the new one is open.
    if (picker) picker->removeFromParentWithAnimation(nullptr);
    picker = GridLayer::create(this, onSelect, handler(&HairStyleScene::enableTouches), items);
    if (picker) addChild(picker, kPickerZ);
}

// Undoes the two locks of openPicker. Enabling the menu also lets describeHint give hints again.
void HairStyleScene::enableTouches(Object*) {
    setTouchEnabled(true);
    buttonMenu->setEnabled(true);
}

// Takes the hair off the princess so that a new sprite can be built from the record. The pointer
// is plain and does not keep the node alive, so it is cleared in the same call; both callers
// assign the new sprite right afterwards.
void HairStyleScene::replaceHair() {
    if (hair && hair->getParent()) {
        hair->removeAllChildren(true);
        hair->removeFromParent(true);
    }
    hair = nullptr;
}

// Applies a style from the picker. An object of another type is ignored, and the record, the flags
// and the hair stay as they were.
void HairStyleScene::hairStyleSelected(Object* chosen) {
    Hair* item = dynamic_cast<Hair*>(chosen);
    if (!item) return;
    const bool bonus = PrincessLook::isBonusPicture(text(item->getGridImageName()), "GridItems/HairGrid/");
    // A locked bonus style leaves before anything is changed: the old hair stays, and stylePicked
    // stays as it was, so a waiting player is still pointed to the same button.
    if (bonus && item->locked) {
        SoundManager::sharedSoundManager()->playLockedItemSound();
        showPlayDailyBonusMessage(item);
        return;
    }
    SoundManager::sharedSoundManager()->playStylePickSound();
    stylePicked = true;
    coachProgress();
    if (bonus) GoogleAnalyticsX::GA_sendEvent("Daily Bonus", "Used", text(item->getInGameImageName()).c_str());
    // The number goes into the event names: for "3" they read "HairStyle 3 Button" and "HairStyle
    // 3 Clicks".
    const std::string n = PrincessLook::numberOf(item);
    GoogleAnalyticsX::GA_sendEvent("Gameplay", ("HairStyle " + n + " Button").c_str(),
                                   ("HairStyle " + n + " Clicks").c_str());
    Player* look = GameManager::sharedGameManager()->player;
    look->hairStyle = item;
    look->hairColor = nullptr;  // a new style drops the colour
    replaceHair();
    hair = PrincessLook::addHair(princess, item, nullptr);
}

// Works like hairStyleSelected, but keeps the style in the record and puts the colour on top of
// it.
void HairStyleScene::hairColorSelected(Object* chosen) {
    HairColor* item = dynamic_cast<HairColor*>(chosen);
    if (!item) return;
    const bool bonus = PrincessLook::isBonusPicture(text(item->getInGameImageName()), "GridItems/HairColorGrid/");
    if (bonus && item->locked) {
        SoundManager::sharedSoundManager()->playLockedItemSound();
        showPlayDailyBonusMessage(item);
        return;
    }
    SoundManager::sharedSoundManager()->playColorPickSound();
    colorPicked = true;
    coachProgress();
    if (bonus) GoogleAnalyticsX::GA_sendEvent("Daily Bonus", "Used", text(item->getInGameImageName()).c_str());
    const std::string n = PrincessLook::numberOf(item);
    GoogleAnalyticsX::GA_sendEvent("Gameplay", ("HairColor " + n + " Button").c_str(),
                                   ("HairColor " + n + " Clicks").c_str());
    Player* look = GameManager::sharedGameManager()->player;
    look->hairColor = item;
    // The hair is built anew from style and colour together, so changing from one colour to
    // another leaves nothing of the first behind.
    replaceHair();
    hair = PrincessLook::addHair(princess, look->hairStyle, item);
}

// A style first, then a colour, then on to the jewellery.
bool HairStyleScene::describeHint(Hint& hint) {
    // The menu is disabled while a picker is open, and the buttons a hint would point to cannot be
    // pressed then.
    if (!buttonMenu->isEnabled()) return false;
    // The style is asked for first even if a colour was picked before it: colour picked and style
    // not gives the style button. The flags are not reset by a later style, so once both are set
    // the hint stays on the next button.
    hint.target = !stylePicked ? styleButton : !colorPicked ? colorButton : nextButton;
    return true;
}

void HairStyleScene::keyBackClicked() {
    // The picker reference outlives the picker's time on screen, so being non-null is not enough:
    // it must still have a parent and not be closing. Otherwise the key gets its usual handling.
    if (picker && picker->getParent() && !picker->isClosing()) {
        picker->removeFromParentWithAnimation(nullptr);
        return;
    }
    BaseScene::keyBackClicked();
}

void HairStyleScene::nextBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "HairStyle Next Clicked");
    SceneTable::goNext(SceneId::Styling);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}

void HairStyleScene::prevBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "HairStyle Back Clicked");
    SceneTable::goBack(SceneId::Styling);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}
