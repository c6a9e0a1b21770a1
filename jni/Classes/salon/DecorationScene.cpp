/*
 * Dresses the princess in a crown and a necklace, each chosen from a picker that opens over the
 * scene. A button callback goes through openPicker, the picker reports a choice to crownSelected
 * or neclaceSelected, and its closing calls enableTouches. Each accepted choice changes both the
 * sprite on the princess and the entry in the shared player record, so the two stay in step. The
 * enabled state of buttonMenu doubles as the sign that no picker is in use, which the coach's hint
 * relies on.
 */
#include "salon/DecorationScene.h"
#include "bridges/GoogleAnalyticsX.h"
#include "catalogue/Crown.h"
#include "catalogue/GridLayer.h"
#include "catalogue/Necklace.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "salon/PrincessLook.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;

namespace {
// Orders the picker among the scene's own children. The button menu's 10 counts inside the
// background, so the two numbers are not compared with each other.
constexpr int kPickerZ = 9;
// The necklace every visit starts with: the fifth, whether or not it is
// still locked as a daily-bonus item.
constexpr size_t kStartingNecklace = 4;
std::string text(String* s) { return s ? s->str() : std::string(); }

// Gives null for a missing array, an index past the end or an item of another type, so a short
// catalogue leads to no item rather than a bad read.
template <class T>
T* itemAt(Array* items, size_t i) {
    return items && i < items->count() ? dynamic_cast<T*>(items->objectAtIndex(i)) : nullptr;
}
}  // namespace

Scene* DecorationScene::scene() { return sceneWith<DecorationScene>(); }

DecorationScene* DecorationScene::create() { return createWith<DecorationScene>(); }

bool DecorationScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Jewellery Screen");
    setTouchEnabled(true);
    GameManager* gm = GameManager::sharedGameManager();
    std::vector<std::string> pickers = GridLayer::picturesFor(gm->crowns);
    for (const std::string& p : GridLayer::picturesFor(gm->necklaces)) pickers.push_back(p);
    setBackground("HairDryingScene/bg.png", pickers);
    setNavButtons(true);
    // Her necklace (246 wide, under her chin) reaches out to where the back
    // and next buttons stand in the other scenes.
    spreadNavButtons(0.16f);
    setContent();
    return true;
}

// The princess must exist before addStartingJewellery, which hangs the crown and necklace on her.
void DecorationScene::setContent() {
    addCharacter();
    addButtons();
    addStartingJewellery();
}

void DecorationScene::addCharacter() {
    PrincessLook::Figure f = PrincessLook::addPrincess(background);
    princess = f.princess;
    eyes = f.eyes;
    lips = f.lips;
    face = SalonPrincessFace::attach(princess, eyes, lips, coach);
    Player* look = GameManager::sharedGameManager()->player;
    hair = PrincessLook::addHair(princess, look->hairStyle, look->hairColor);
}

void DecorationScene::addButtons() {
    const float W = background->getContentSize().width, H = background->getContentSize().height;
    necklaceButton = ImageItem::create("Buttons/button_necklace.png", "Buttons/button_necklace.png",
                                       bind(this, &DecorationScene::neclaceCallback));
    necklaceButton->setPosition(0.35f * W, 0.83f * H);
    necklaceButton->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.6f, 1.05f), ScaleTo::create(0.6f, 1.0f)})));
    crownButton = ImageItem::create("Buttons/button_crown.png", "Buttons/button_crown.png",
                                    bind(this, &DecorationScene::crownCallback));
    crownButton->setPosition(0.65f * W, 0.83f * H);
    // A cycle takes 1.5 s here against 1.2 s for the necklace button, so the two pulses drift in
    // and out of step.
    crownButton->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.75f, 0.95f), ScaleTo::create(0.75f, 1.05f)})));
    buttonMenu = Menu::create({necklaceButton, crownButton});
    buttonMenu->setPosition(0, 0);
    background->addChild(buttonMenu, 10);
}

// Overwrites whatever crown and necklace the player record held, so picks from an earlier visit
// are not restored. The picked flags stay false, and the coach still points to the crown button
// although she already wears one.
void DecorationScene::addStartingJewellery() {
    GameManager* gm = GameManager::sharedGameManager();
    gm->player->crown = itemAt<Crown>(gm->crowns, 0);
    crown = PrincessLook::addCrown(princess, gm->player->crown);
    gm->player->necklace = itemAt<Necklace>(gm->necklaces, kStartingNecklace);
    necklace = PrincessLook::addNecklace(princess, gm->player->necklace);
}

void DecorationScene::crownCallback(Object*) {
    openPicker("Tiara Button Clicks", GameManager::sharedGameManager()->crowns,
               handler(&DecorationScene::crownSelected));
}

void DecorationScene::neclaceCallback(Object*) {
    openPicker("Neclace Button Clicks", GameManager::sharedGameManager()->necklaces,
               handler(&DecorationScene::neclaceSelected));
}

void DecorationScene::openPicker(const char* label, Array* items, Handler onSelect) {
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button", label);
    SoundManager::sharedSoundManager()->playButtonClick();
    // Touch and the two buttons stay off until the picker's close callback, enableTouches, turns
    // both on again.
    setTouchEnabled(false);
    buttonMenu->setEnabled(false);
    SoundManager::sharedSoundManager()->playButtonClick();
    // A picker that already closed takes no second close, so the buttons
    // stay off while the new one is open.
    if (picker) picker->removeFromParentWithAnimation(nullptr);
    picker = GridLayer::create(this, onSelect, handler(&DecorationScene::enableTouches), items);
    if (picker) addChild(picker, kPickerZ);
}

void DecorationScene::enableTouches(Object*) {
    buttonMenu->setEnabled(true);
    setTouchEnabled(true);
}

void DecorationScene::crownSelected(Object* chosen) {
    SoundManager::sharedSoundManager()->playButtonClick();
    Crown* item = dynamic_cast<Crown*>(chosen);
    if (!item) return;
    // Both tests must hold to refuse an item: a locked crown whose picture is not a bonus one is
    // still put on. A refusal returns before the flag, the record and the sprite change, so she
    // keeps her present crown.
    if (item->locked && PrincessLook::isBonusPicture(text(item->getInGameImageName()), "GridItems/Crown/")) {
        SoundManager::sharedSoundManager()->playLockedItemSound();
        showPlayDailyBonusMessage(item);
        return;
    }
    SoundManager::sharedSoundManager()->playCrownPickSound();
    crownPicked = true;
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button", ("Tiara " + PrincessLook::numberOf(item) + " Clicks").c_str());
    // The old sprite goes first, because the pointer to it is overwritten below and two crowns
    // would otherwise show at once.
    if (crown) crown->removeFromParent(true);
    GameManager::sharedGameManager()->player->crown = item;
    crown = PrincessLook::addCrown(princess, item);
}

// Follows the same steps as crownSelected with the necklace's own folder, sound and flag; the
// crown is left alone.
void DecorationScene::neclaceSelected(Object* chosen) {
    SoundManager::sharedSoundManager()->playButtonClick();
    Necklace* item = dynamic_cast<Necklace*>(chosen);
    if (!item) return;
    if (item->locked && PrincessLook::isBonusPicture(text(item->getInGameImageName()), "GridItems/Necklace/")) {
        SoundManager::sharedSoundManager()->playLockedItemSound();
        showPlayDailyBonusMessage(item);
        return;
    }
    SoundManager::sharedSoundManager()->playNecklacePickSound();
    necklacePicked = true;
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button",
                                   ("Neclace " + PrincessLook::numberOf(item) + " Clicks").c_str());
    if (necklace) necklace->removeFromParent(true);
    GameManager::sharedGameManager()->player->necklace = item;
    necklace = PrincessLook::addNecklace(princess, item);
}

// A crown first, then a necklace, then on to the photo.
bool DecorationScene::describeHint(Hint& hint) {
    if (!buttonMenu->isEnabled()) return false;
    // The order holds whatever was picked first: with only a necklace chosen, crownPicked is still
    // false and the hand goes to the crown button.
    hint.target = !crownPicked ? crownButton : !necklacePicked ? necklaceButton : nextButton;
    return true;
}

void DecorationScene::keyBackClicked() {
    // The reference outlives the picker's time on screen, so being non-null does not mean open: it
    // must also have a parent and not be closing. In the other cases, such as a second press
    // during the closing animation, the key goes to BaseScene.
    if (picker && picker->getParent() && !picker->isClosing()) {
        picker->removeFromParentWithAnimation(nullptr);
        return;
    }
    BaseScene::keyBackClicked();
}

// Nothing needs saving here, since each pick went into the player record when it was made.
void DecorationScene::nextBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button", "Jewellery Next Button Clicks");
    SceneTable::goNext(SceneId::Decoration);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}

void DecorationScene::prevBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button", "Jewellery Back Button Clicks");
    SceneTable::goBack(SceneId::Decoration);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}
