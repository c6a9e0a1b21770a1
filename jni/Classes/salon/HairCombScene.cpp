/*
 * Runs a drag-to-comb step whose progress is kept in the opacities of two hair sprites laid over
 * each other, with no separate counter. init builds the picture with touch off; the comb button
 * turns touch on and makes the bar, comb and arrow. A touch that begins on the comb sets held, and
 * moves while held go to combStroke, which advances one of the opacities and scales the bar to
 * match. Once both hairs are done, one more stroke on the hair ends the step and shows the next
 * button.
 */
#include "salon/HairCombScene.h"
#include "salon/SalonProgressBar.h"
#include "bridges/GoogleAnalyticsX.h"
#include "core/ActionsManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "salon/SalonPrincess.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;

namespace {
// Her brows are at 0.83 of the salon princess's height, her hairline at 0.9:
// the comb (90 high) centred here lies on her hair with its teeth above them.
constexpr float kCombRestY = 0.96f;
}  // namespace

Scene* HairCombScene::scene() { return sceneWith<HairCombScene>(); }

HairCombScene* HairCombScene::create() { return createWith<HairCombScene>(); }

// Layout is in fractions of the background's own size; backgroundSize stands in while there is no
// background node.
float HairCombScene::W() const { return background ? background->getContentSize().width : backgroundSize.width; }
float HairCombScene::H() const { return background ? background->getContentSize().height : backgroundSize.height; }

bool HairCombScene::init() {
    if (!BaseScene::init()) return false;
    combingReported = false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Combing Screen");
    // Touch stays off until combButtonCallback, so there is no dragging before the comb exists.
    setTouchEnabled(false);
    // Must come before setContent, which adds its nodes to background and places them by W() and
    // H().
    setBackground("HairDryingScene/bg.png");
    setNavButtons(false);
    setContent();
    return true;
}

void HairCombScene::addCharacter() {
    princess = Sprite::create(SalonPrincess::pictureFile());
    const Size p = princess->getContentSize();
    princess->setPosition(0.5f * W(), 0.5f * p.height);
    background->addChild(princess);
    // Comes before attach, which is handed the eyes and lips; both are still null up to here.
    SalonPrincess::addFace(princess, eyes, lips);
    face = SalonPrincessFace::attach(princess, eyes, lips, coach);

    smoothHair = SalonPrincess::hair("CuttingScene/straight.png");
    smoothHair->setPosition(0.502f * p.width, 0.6f * p.height);
    // Starts invisible: this opacity is the first half of the progress, and combStroke raises it
    // from 0.
    smoothHair->setOpacity(0);
    princess->addChild(smoothHair, 5);
    // Added after the smooth hair, so drawn over it.
    tousledHair = SalonPrincess::hair("CuttingScene/rough.png");
    tousledHair->setPosition(0.502f * p.width, 0.6f * p.height);
    princess->addChild(tousledHair, 5);
}

void HairCombScene::setContent() {
    addCharacter();
    combButton = ImageItem::create("Buttons/comb.png", "Buttons/comb.png", [this](Object*) { combButtonCallback(); });
    combButton->setRotation(-90);
    combButton->setPosition(0.22f * W(), 0.75f * H());
    combButton->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1.0f)})));
    Menu* menu = Menu::create({combButton});
    menu->setPosition(0, 0);
    background->addChild(menu, 15);
}

void HairCombScene::combButtonCallback() {
    // Once per visit: the item is disabled below, but a press queued in
    // the same frame must not bring a second comb.
    if (!combButton->isEnabled()) return;
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Comb Clicks");
    SoundManager::sharedSoundManager()->playButtonClick();
    // The pulse has to stop before the scale is reset, or it would go on changing the scale.
    combButton->stopAllActions();
    combButton->setScale(1.0f);
    combButton->setEnabled(false);

    setTouchEnabled(true);
    addProgressBar();

    const Size p = princess->getContentSize();
    comb = Sprite::create("CuttingScene/comb.png");
    comb->setPosition(-1.0f * p.width, 1.0f * p.height);
    // A child of the princess, so touches are converted to her space before they are compared with
    // the comb or the hair.
    princess->addChild(comb, 20);
    // Held to the hair above her brows, not over her eyes (at 0.674 h).
    comb->runAction(MoveTo::create(0.5f, Vec2(0.5f * p.width, kCombRestY * p.height)));

    hintArrow = Sprite::create("Images/CuttingScene/arrow_queu.png");
    hintArrow->setPosition(0.4f * W(), 0.2f * H());
    hintArrow->setRotation(60);
    background->addChild(hintArrow, 200);
    hintArrow->runAction(ActionsManager::getRepeatingUpDownAction(
        hintArrow->getPositionY(), hintArrow->getPositionY() + 20, hintArrow->getPositionX()));
}

// -- progress bar --------------------------------------------------------------

void HairCombScene::addProgressBar() { SalonProgressBar::slideIn(background, W(), H(), barBase, barFill); }

void HairCombScene::removeProgressBar() {
    if (!barBase) return;
    barBase->runAction(
        Sequence::create({SalonProgressBar::slideOut(barBase, W(), H()), CallFuncN::create([this](Node* n) {
                              // Removing the bar and clearing barBase both let go of references to
                              // it; keep holds the node until this callback is through.
                              Ref<Node> keep(n);
                              n->removeAllChildren(true);
                              n->removeFromParent(true);
                              barBase = nullptr;
                              barFill = nullptr;
                          })}));
}

// -- combing ---------------------------------------------------------------------

void HairCombScene::combStroke(Vec2 point) {
    moveInBound(comb, point);
    // The finger's point counts here, not the comb's outline. Fading leaves the bounding box as it
    // is, so strokes still register when the tousled hair is invisible.
    if (!tousledHair->boundingBox().containsPoint(point)) return;
    coachProgress();
    SoundManager::sharedSoundManager()->playBrushStroke();
    // She shuts her eyes while the comb pulls, and smiles again when it stops.
    if (face) face->react(SalonPrincess::Face::Rubbing, 0.4f);

    // First half of the bar: each move event over the hair adds one step, so the smooth hair takes
    // 128 of them, from 0 up to 254 and then 255.
    const int smooth = smoothHair->getOpacity();
    if (smooth < 255) {
        int s = smooth + kOpacityStep;
        float bar = static_cast<float>(s) / 255.0f * 0.5f;
        // From 254 the step gives 256, which would wrap to 0 in the uint8_t cast and hide the
        // smooth hair again.
        if (s > 255) {
            bar = 0.5f;
            s = 255;
        }
        smoothHair->setOpacity(static_cast<uint8_t>(s));
        if (barFill) barFill->setScaleY(bar);
        return;
    }

    const int t = tousledHair->getOpacity();
    // Reached one stroke after the tousled hair hit 0, so the full bar is set before the scene
    // finishes.
    if (t == 0) {
        finishCombing();
        return;
    }
    // 257 is 255 plus kOpacityStep, so the bar shows the opacity about to be set: at t = 255 the
    // next is 253 and the bar 0.5 + 2/255 * 0.5, about 0.504. Change the two together.
    float bar = 0.5f + static_cast<float>(257 - t) / 255.0f * 0.5f;
    int next = t - kOpacityStep;
    // At t = 1 the next value would be -1 and the bar slightly over 1; both are held at their
    // ends.
    if (next <= 0) {
        next = 0;
        bar = 1.0f;
    }
    tousledHair->setOpacity(static_cast<uint8_t>(next));
    if (barFill) barFill->setScaleY(bar);
}

void HairCombScene::finishCombing() {
    // Ends the strokes, so this runs once, and also tells describeHint to point at the next
    // button.
    setTouchEnabled(false);
    nextButton->setVisible(true);
    removeProgressBar();
    const Size p = princess->getContentSize();
    comb->runAction(MoveTo::create(0.75f, Vec2(3.0f * p.width, 1.2f * p.height)));
    if (face) face->celebrate();
}

// -- touches -------------------------------------------------------------------------

void HairCombScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 p = princess->convertTouchToNodeSpace(touches.front());
    if (hintArrow && hintArrow->isVisible()) {
        hintArrow->stopAllActions();
        hintArrow->setVisible(false);
    }
    if (comb && comb->boundingBox().containsPoint(p)) {
        held = true;
        coachProgress();
    }
    // Reported once per visit, on the first touch, whether or not it landed on the comb.
    if (!combingReported) {
        combingReported = true;
        GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Combing Clicks");
    }
}

// A drag that began off the comb does nothing, even if it later passes over it.
void HairCombScene::onTouchesMoved(const TouchSet& touches) {
    if (touches.empty() || !held || !comb) return;
    combStroke(princess->convertTouchToNodeSpace(touches.front()));
}

void HairCombScene::onTouchesEnded(const TouchSet&) { held = false; }

// Follows the scene's stages: the comb button while it is enabled, a drag while touch is on, then
// the next button once visible.
bool HairCombScene::describeHint(Hint& hint) {
    if (combButton->isEnabled()) {
        hint.target = combButton;
        return true;
    }
    if (!comb || !isTouchEnabled()) {
        if (!nextButton->isVisible()) return false;
        hint.target = nextButton;
        return true;
    }
    // Strokes down through the tangles, in the princess's space like the comb.
    const Rect t = tousledHair->boundingBox();
    hint.gesture = Gesture::Drag;
    hint.target = comb;
    // Two downward strokes, left of the middle and then right. For a hair box 200 wide and 300
    // high with its corner at 0,0 they run at x = 70 and x = 130, each from y = 240 to y = 90.
    hint.path = {Vec2(t.midX() - 0.15f * t.size.width, t.maxY() - 0.2f * t.size.height),
                 Vec2(t.midX() - 0.15f * t.size.width, t.minY() + 0.3f * t.size.height),
                 Vec2(t.midX() + 0.15f * t.size.width, t.maxY() - 0.2f * t.size.height),
                 Vec2(t.midX() + 0.15f * t.size.width, t.minY() + 0.3f * t.size.height)};
    return true;
}

void HairCombScene::onTouchesCancelled(const TouchSet&) { held = false; }

// -- navigation ------------------------------------------------------------------------

void HairCombScene::nextBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Combing Next Button Clicks");
    SceneTable::goNext(SceneId::Combing);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}

void HairCombScene::prevBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Combing Back Button Clicks");
    SceneTable::goBack(SceneId::Combing);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}
