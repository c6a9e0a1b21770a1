/*
 * Builds a menu of three princess pictures that slide in from beyond the background's sides and
 * pulse while they wait for a tap. Each picture has its own callback, and all three end in choose,
 * which stores the number in the shared GameManager and then moves on through nextBtnPressed. The
 * background has to be set before buildButtons runs, because the positions are fractions of its
 * size.
 */
#include "salon/CharacterSelectionScene.h"
#include <string>
#include "ads/VeltoAdServiceX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"

using namespace eng;

namespace {
struct PrincessButton {
    const char* image;
    Vec2 start, target;  // fractions of the background
    const char* label;
};
// Row order is the princess number less one: the callbacks and the label lookup both rely on it. A
// start x of 1.5 lies half a width past the right edge, while -1.5 lies one and a half widths past
// the left, so the middle row enters from the opposite side.
const PrincessButton kButtons[3] = {
    {"1_CharacterSelectionScene/char_1.png", {1.5f, 0.58f}, {0.32f, 0.54f}, "Princess 1"},
    {"1_CharacterSelectionScene/char_2.png", {-1.5f, 0.58f}, {0.71f, 0.36f}, "Princess 2"},
    {"1_CharacterSelectionScene/char_3.png", {1.5f, 0.25f}, {0.32f, 0.21f}, "Princess 3"},
};
}  // namespace

Scene* CharacterSelectionScene::scene() { return sceneWith<CharacterSelectionScene>(); }

CharacterSelectionScene* CharacterSelectionScene::create() { return createWith<CharacterSelectionScene>(); }

bool CharacterSelectionScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Character Selection");
    GameManager* gm = GameManager::sharedGameManager();
    // Princess 1 stands until a tap replaces it, so a choice from an earlier visit does not
    // linger.
    gm->selectedCharacter = 1;
    setKeypadEnabled(true);
    setBackground("1_CharacterSelectionScene/bg.png");
    backgroundSize = background->getContentSize();
    buildButtons();

    if (gm->firstCharacterSelection) {
        gm->firstCharacterSelection = false;
    } else {
        // The ad belongs to this scene: a child who has already picked a
        // princess must not get it over the washing scene.
        requestAfterDelay("game_start", 1.5f, [this] { AdsDelayCallback(); });
    }
    return true;
}

void CharacterSelectionScene::buildButtons() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    const Callback callbacks[3] = {bind(this, &CharacterSelectionScene::char_1_CallBack),
                                   bind(this, &CharacterSelectionScene::char_2_CallBack),
                                   bind(this, &CharacterSelectionScene::char_3_CallBack)};
    Menu* menu = Menu::create();
    for (int i = 0; i < 3; ++i) {
        const PrincessButton& b = kButtons[i];
        ImageItem* item = ImageItem::create(b.image, b.image, callbacks[i]);
        item->setPosition(b.start.x * W, b.start.y * H);
        item->setScale(0.8f);
        // Works on the current scale: 0.8 shrinks to 0.8 x 0.85 = 0.68 in one second, then the
        // reverse brings it back to 0.8.
        ScaleBy* pulse = ScaleBy::create(1.0f, 0.85f);
        item->runAction(
            RepeatForever::create(Sequence::create({pulse, static_cast<FiniteTimeAction*>(pulse->reverse())})));
        item->runAction(MoveTo::create(0.7f, Vec2(b.target.x * W, b.target.y * H)));
        menu->addItem(item);
        princesses[i] = item;
    }
    menu->setPosition(0, 0);
    background->addChild(menu, 150);
}

// n must be 1 to 3, as it indexes kButtons at n - 1 unchecked.
void CharacterSelectionScene::choose(int n) {
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("Character Selection", "Select Princess", kButtons[n - 1].label);
    GameManager::sharedGameManager()->selectedCharacter = n;
    nextBtnPressed();
}

void CharacterSelectionScene::char_1_CallBack(Object*) { choose(1); }
void CharacterSelectionScene::char_2_CallBack(Object*) { choose(2); }
void CharacterSelectionScene::char_3_CallBack(Object*) { choose(3); }

// Each showing taps another princess, so the child sees all three can be chosen.
bool CharacterSelectionScene::describeHint(Hint& hint) {
    // The showing in progress keeps its princess (the count has already moved
    // on to the next one), or the coach would take the hand away at once.
    const int showing = coach ? coach->timesShown() - (coach->isShowing() ? 1 : 0) : 0;
    // During the first showing the count is 1, less 1 gives princess 0; once it ends, 1 points to
    // the next. After three showings 3 % 3 starts again at 0.
    hint.target = princesses[showing % 3];
    return true;
}

void CharacterSelectionScene::nextBtnPressed() {
    SceneTable::goNext(SceneId::CharacterSelection);
    SoundManager::sharedSoundManager()->playButtonClick();
}

void CharacterSelectionScene::AdsDelayCallback() {
    VeltoAdServiceX::sharedVeltoAdServiceX()->NAS_ShowInterstitial("game_start");
}
