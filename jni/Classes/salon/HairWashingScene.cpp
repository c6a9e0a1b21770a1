/*
 * Runs the hair wash: a first shower, shampoo, a rinse, conditioner, a last rinse, then the next
 * button. washingMode says what a touch means at the moment, and the shower and the bottles move
 * the wash on through callbacks at the end of their actions. Rubbing adds bubbles to a shared list
 * whose length is the progress; when it is full, a pending flag tells the next shower which foam
 * to rinse, and showerEnded picks the next step from the done flags. The invisible hair area
 * exists only while foam can be rubbed in or is being rinsed out.
 */
#include "salon/HairWashingScene.h"
#include "salon/SalonProgressBar.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "bridges/GoogleAnalyticsX.h"
#include "core/ActionsManager.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;

namespace {
const char* kFolder[] = {"HairWashingScene/character_1/", "HairWashingScene/character_2/",
                         "HairWashingScene/character_3/"};
std::string characterFile(const char* name) {
    int n = GameManager::sharedGameManager()->selectedCharacter;
    // A number outside 1 to 3 falls back to the first princess, which keeps the index below within
    // the table.
    if (n < 1 || n > 3) n = 1;
    return std::string(kFolder[n - 1]) + name;
}
}  // namespace

Scene* HairWashingScene::scene() { return sceneWith<HairWashingScene>(); }

HairWashingScene* HairWashingScene::create() { return createWith<HairWashingScene>(); }

// Before the background exists, backgroundSize stands in for its size.
float HairWashingScene::W() const { return background ? background->getContentSize().width : backgroundSize.width; }
float HairWashingScene::H() const { return background ? background->getContentSize().height : backgroundSize.height; }

bool HairWashingScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Hair Wash Screen");
    setTouchEnabled(true);
    setBackground("HairWashingScene/bg.png");
    setNavButtons(false);
    // The back button is hidden as well, and the next button stays away until showerEnded finds
    // the conditioner rinsed.
    backButton->setVisible(false);
    setContent();
    // Keeps clock_ running, which splashAt needs to space its splashes.
    scheduleUpdate();
    return true;
}

// Builds the princess from the bottom up, then the shower, and starts the first wetting. The face
// needs the finished eyes and lips, and bringShower needs the shower in its parked place, so these
// steps keep their order.
void HairWashingScene::setContent() {
    princess = Sprite::create(characterFile("princess.png"));
    const Size p = princess->getContentSize();
    princess->setPosition(0.5f * W(), 0.5f * p.height);
    background->addChild(princess);

    eyes = Sprite::create(characterFile("open.png"));
    eyes->setPosition(0.5f * p.width, 0.56f * p.height);
    princess->addChild(eyes);

    lips = Sprite::create("HairWashingScene/Lips/smile.png");
    lips->setPosition(0.51f * p.width, 0.36f * p.height);
    princess->addChild(lips);
    face = SalonPrincessFace::attach(princess, eyes, lips, coach);

    hairMask = Image::create();
    if (!hairMask->initWithImageFile(characterFile("hair_mask.png"))) {
        log("HairWashingScene: no hair mask for this princess; foam only in the hair area");
        // A null mask is allowed: onHair then answers false and fittedScale returns the wanted
        // size unchanged.
        hairMask = nullptr;
    }

    shower = Sprite::create("HairWashingScene/Washing/shower.png");
    // Parked out of sight: left of the window, which on a wide screen lies
    // further out than the design screen's edge.
    shower->setPosition(std::min(-0.5f * shower->getContentSize().width, leftOfWindow(shower)), 0.78f * H());
    background->addChild(shower, 7);

    bringShower();
}

// Swaps the pictures inside the existing sprites instead of making new ones, because the face was
// given these very nodes.
void HairWashingScene::setExpression(Expression e) {
    switch (e) {
    case Expression::Happy:
        lips->setTextureFromFile("HairWashingScene/Lips/smile.png");
        eyes->setTextureFromFile(characterFile("open.png"));
        break;
    case Expression::Rubbing:
        lips->setTextureFromFile("HairWashingScene/Lips/tilt.png");
        eyes->setTextureFromFile(characterFile("close.png"));
        break;
    case Expression::UnderShower:
        lips->setTextureFromFile("HairWashingScene/Lips/surprised.png");
        eyes->setTextureFromFile(characterFile("close.png"));
        break;
    }
}

// Starts an effect that ends after the given seconds and then removes itself, so the returned
// pointer must not be kept beyond that. The scale is the inverse of the content scale factor: a
// factor of 2 gives 0.5.
ParticleSystem* HairWashingScene::startParticle(const char* file, Node* parent, Vec2 at, int z, float duration) {
    ParticleSystem* ps = ParticleSystem::create(file);
    ps->setPosition(at);
    ps->setScale(1.0f / Director::instance()->getContentScaleFactor());
    ps->setDuration(duration);
    ps->setAutoRemoveOnFinish(true);
    parent->addChild(ps, z);
    return ps;
}

void HairWashingScene::burstStars() {
    startParticle("Particles/ColoredStars.plist", background, Vec2(0.5f * W(), 0.5f * H()), 10, 0.3f);
}

// -- rinse ------------------------------------------------------------------

void HairWashingScene::bringShower() {
    // Touches stay off from here until showerEnded, so no stroke can land while foam is being
    // rinsed.
    setTouchEnabled(false);
    const float w = shower->getContentSize().width;
    // Seen from the middle of the picture, 0.51 of its width leaves the left edge just inside the
    // background, at 0.01 of that width.
    shower->runAction(Sequence::create({MoveTo::create(0.75f, Vec2(0.51f * w, shower->getPositionY())),
                                        CallFunc::create([this] { showerButtonCallback(); })}));
}

void HairWashingScene::showerButtonCallback() {
    SoundManager::sharedSoundManager()->playShower_Effect();
    const Size s = shower->getContentSize();
    startParticle("Particles/shower_particle.plist", shower, Vec2(1.0f * s.width, 0.25f * s.height), 6, 2.5f);
    setExpression(Expression::UnderShower);

    // Neither flag is set at the first shower, so nothing is rinsed and the bubble list, which
    // does not exist yet, is not touched. A flag is cleared as its done flag is set, so one load
    // of foam is rinsed once.
    if (shampooFoamPending) {
        shampooFoamPending = false;
        shampooDone = true;
        rinseFoam();
    } else if (conditionerFoamPending) {
        conditionerFoamPending = false;
        conditionerDone = true;
        rinseFoam();
    }

    // The 3.25 s wait outlasts both the 2.5 s of water and the 2 s fade of the foam; with 0.75 s
    // to leave, showerEnded comes 4 s after the water starts.
    shower->runAction(Sequence::create(
        {DelayTime::create(3.25f),
         MoveTo::create(0.75f, Vec2(std::min(-0.5f * s.width, leftOfWindow(shower)), shower->getPositionY())),
         CallFunc::create([this] { showerEnded(); })}));
}

void HairWashingScene::showerEnded() {
    enableTouch();
    setExpression(Expression::Happy);
    // The done flags tell the three showers apart: neither set means she is just wet and the
    // shampoo comes, shampoo alone brings the conditioner, and both end the wash.
    if (!shampooDone) {
        washingMode = kShampoo;
        startShampooMode();
    } else if (conditionerDone) {
        washingMode = kFinished;
        nextButton->setVisible(true);
        burstStars();
        if (face) face->celebrate();
    } else {
        // Without the area strokeAt answers with splashes, so no foam can be rubbed in before the
        // conditioner is poured and addConditionerLayer makes a new one.
        if (hairArea) hairArea->removeFromParent(true);
        hairArea = nullptr;
        washingMode = kConditioner;
        startConditionerMode();
        burstStars();
        if (face) face->celebrate();
    }
}

// -- shampoo ------------------------------------------------------------------

void HairWashingScene::startShampooMode() {
    shampooBottle = Sprite::create("HairWashingScene/Washing/shampo.png");
    shampooBottle->setPosition(
        std::max(1.3f * W(), rightOfWindow(shampooBottle)),
        std::max(H() + 0.5f * shampooBottle->getContentSize().height, aboveWindow(shampooBottle)));
    background->addChild(shampooBottle, 6);
    shampooBottle->runAction(EaseBounceOut::create(MoveTo::create(1.0f, Vec2(0.7f * W(), 0.83f * H()))));
    shampooBottle->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 1.03f), ScaleTo::create(0.5f, 1.0f)})));
}

void HairWashingScene::shampooCallback() {
    setTouchEnabled(false);
    // Stops the pulse, and the fall too if the tap came before it ended; left running, either
    // would work against the moves of the pour.
    shampooBottle->stopAllActions();
    // The pulse may have stopped anywhere between 1.0 and 1.03.
    shampooBottle->setScale(1.0f);
    moveShampooBottle();
}

void HairWashingScene::moveShampooBottle() {
    pour(shampooBottle, Vec2(0.65f * W(), 0.83f * H()),
         Vec2(std::max(1.17f * W(), rightOfWindow(shampooBottle)), 0.87f * H()),
         &HairWashingScene::startShampooParticle, &HairWashingScene::addShampooLayer);
}

// To the hair, the spill, 2.5 s later the layer, away, gone, touches on.
void HairWashingScene::pour(eng::Ref<eng::Sprite>& bottle, Vec2 over, Vec2 away, void (HairWashingScene::*spill)(),
                            void (HairWashingScene::*layer)()) {
    // The steps add up to 3.5 s: 0.5 to the hair, 2.5 of pouring, 0.5 away. The callbacks hold
    // this scene and the caller's own bottle reference, so that reference must be a member that
    // lives as long as the scene, not a local variable.
    bottle->runAction(Sequence::create({
        MoveTo::create(0.5f, over),
        CallFunc::create([this, spill] { (this->*spill)(); }),
        DelayTime::create(2.5f),
        CallFunc::create([this, layer] { (this->*layer)(); }),
        MoveTo::create(0.5f, away),
        // Removal and the re-enable in one step: a removed node runs no
        // further steps of its own sequence.
        CallFuncN::create([this, &bottle](Node* n) {
            // Keeps the node alive to the end of this step: taking it from its parent and clearing
            // the member could otherwise drop the last references while its own action is still
            // running.
            Ref<Node> keep(n);
            n->removeFromParent(true);
            bottle = nullptr;
            enableTouch();
        }),
    }));
}

void HairWashingScene::startShampooParticle() {
    // The spill lasts 1.5 s and so ends within the 2.5 s that the bottle waits over the hair.
    startParticle("Particles/ShampooSpill.plist", background, Vec2(0.53f * W(), 0.75f * H()), 6, 1.5f);
}

// An area of zero opacity that serves for its position and box: it is 0.45 of the width by 0.2 of
// the height, from 0.28 W and 0.48 H up to 0.73 W and 0.68 H.
void HairWashingScene::makeHairArea() {
    hairArea = ColorLayer::create(Color4B(100, 100, 100, 0), 0.45f * W(), 0.2f * H());
    hairArea->setPosition(0.28f * W(), 0.48f * H());
    background->addChild(hairArea, 6);
}

// Puts a bubble on screen and into the bubbles list, so the list must have been made before. Its
// length is the progress, and rinseFoam takes the foam from it.
void HairWashingScene::addBubble(Vec2 at, bool conditioner, float rotation, bool fadeIn, float scale) {
    Sprite* b = Sprite::create(conditioner ? "HairWashingScene/Foam/con_bubble.png"
                                           : "HairWashingScene/Foam/shampo_bubble.png");
    b->setPosition(at);
    b->setRotation(rotation);
    b->setScale(scale);
    if (fadeIn) {
        b->setOpacity(0);
        // FadeIn would end at full opacity, while conditioner foam stays at 50 of 255, about a
        // fifth; hence the other action. The cast gives both branches one type.
        b->runAction(conditioner ? static_cast<Action*>(FadeTo::create(1.0f, 50)) : FadeIn::create(1.0f));
    } else {
        b->setOpacity(conditioner ? 50 : 255);
    }
    background->addChild(b, 6);
    bubbles->addObject(b);
}

// Five bubbles on a rising diagonal from the area's corner; shampoo ones
// turned at random, conditioner ones straight.
void HairWashingScene::addStartingBubbles(bool conditioner, float designOffsetX) {
    // In design units, with an offset of 25, the five sit 25, 45, 65, 85 and 105 to the right of
    // the corner and 30, 40, 50, 60 and 70 above it. They count towards the full heap like rubbed
    // ones.
    const Vec2 a = hairArea->getPosition();
    for (int i = 0; i < 5; ++i) {
        Vec2 at(a.x + i * GameManager::getWidthAdjustedPoint(20) + GameManager::getWidthAdjustedPoint(designOffsetX),
                a.y + i * GameManager::getHeightAdjustedPoint(10) + GameManager::getHeightAdjustedPoint(30));
        addBubble(at, conditioner, conditioner ? 0.0f : static_cast<float>(lrand48() % 360), true);
    }
}

void HairWashingScene::addShampooLayer() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Shampoo Clicks");
    addProgressBar();
    // The list and the area come before the starting bubbles, which are added to the one and
    // placed by the other.
    bubbles = Array::create();
    makeHairArea();
    addStartingBubbles(false, 25);
    // The arrow bobs over a height of 20 until a touch hides it; it is kept, not removed, for the
    // conditioner to show again.
    hintArrow = Sprite::create("Images/CuttingScene/arrow_queu.png");
    hintArrow->setPosition(0.6f * W(), 0.5f * H());
    background->addChild(hintArrow, 200);
    hintArrow->runAction(ActionsManager::getRepeatingUpDownAction(
        hintArrow->getPositionY(), hintArrow->getPositionY() + 20, hintArrow->getPositionX()));
}

// The shower takes the foam away in 2 s. Its bubbles are drawn once into
// one picture that fades as a whole: a heap of 250 turned bubbles, each
// faded on its own, cost several frames' time on a phone without a fast
// GPU, one fading picture a single copy. Without an off-screen image each
// bubble fades on its own.
void HairWashingScene::rinseFoam() {
    auto fadeAway = [](Node* n) { n->runAction(Sequence::create({FadeTo::create(2.0f, 0), RemoveSelf::create()})); };
    // The picture has to be taken before the loop takes the bubbles off the background, since it
    // is drawn from them where they lie. A single bubble gains nothing from it and fades by
    // itself.
    Sprite* foam = bubbles->count() > 1 ? foamPicture() : nullptr;
    for (const auto& o : *bubbles) {
        auto* b = static_cast<Node*>(o.get());
        if (foam) b->removeFromParent(true);
        else fadeAway(b);
    }
    // Empties the count for the next foam at once; bubbles that fade singly stay on the background
    // until their own removal.
    bubbles->removeAllObjects();
    if (foam) {
        background->addChild(foam, 6);
        fadeAway(foam);
    }
}

// Draws the bubbles into one sprite that covers the same place on the background. Each way it can
// fail returns null and leaves the bubbles as they were, so rinseFoam can fade them singly.
Sprite* HairWashingScene::foamPicture() {
    Renderer* r = Director::instance()->getRenderer();
    if (!r) return nullptr;
    // The bubbles' box in window pixels, whole pixels outwards.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // The corners are turned into window coordinates one by one, and the box grows to hold them
    // all.
    for (const auto& o : *bubbles) {
        const Rect box = static_cast<Node*>(o.get())->boundingBox();
        for (Vec2 c : {Vec2(box.minX(), box.minY()), Vec2(box.maxX(), box.minY()), Vec2(box.minX(), box.maxY()),
                       Vec2(box.maxX(), box.maxY())}) {
            const Vec2 w = background->convertToWorldSpace(c);
            x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
        }
    }
    // Rounding outwards keeps the edge pixels: 10.4 to 52.2 becomes 10 to 53, a picture 43 wide.
    x0 = std::floor(x0), y0 = std::floor(y0), x1 = std::ceil(x1), y1 = std::ceil(y1);
    const int w = int(x1 - x0), h = int(y1 - y0);
    // A box without area or beyond the image limit cannot become a picture.
    if (w <= 0 || h <= 0 || w > Image::kMaxDimension || h > Image::kMaxDimension) return nullptr;
    AffineTransform view;
    view.tx = -x0;
    view.ty = -y0;
    // Goes from the background to the window and then shifts by the box's corner: with x0 at 10,
    // window pixel 52 lands on picture pixel 42.
    const AffineTransform toImage = view.concat(background->nodeToWorldTransform());
    std::vector<uint8_t> rgba;
    Array* heap = bubbles;
    if (!r->drawToImage(
            w, h, Color4B(0, 0, 0, 0),
            [heap, &toImage](Renderer& out) {
                // Drawn in list order, oldest first, so that later bubbles lie over earlier ones.
                for (const auto& o : *heap) static_cast<Node*>(o.get())->visit(out, toImage, 255);
            },
            rgba))
        return nullptr;
    // Blended over a clear image the colours come out multiplied by their
    // alpha; a sprite's pixels are straight.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Divides the alpha back out, rounding to the nearest: a colour of 50 at alpha 100 becomes
        // (12750 + 50) / 100 = 128. Alpha 0 would divide by zero, and 255 changes nothing, so both
        // are skipped. Rounding in the drawing can leave a colour just above its alpha, which the
        // limit of 255 catches.
        const unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t k = 0; k < 3; ++k) rgba[i + k] = uint8_t(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
    }
    Texture* t = Texture::createWithRGBA(w, h, std::move(rgba), 1);
    if (!t) return nullptr;
    Sprite* foam = Sprite::createWithTexture(t);
    if (!foam) return nullptr;
    // Both corners go back to background coordinates, and the scale fits the picture between them.
    // Where the window shows 2 pixels to a background unit, a picture 400 pixels wide spans 200
    // units and gets a scale of 0.5.
    const Vec2 p0 = background->convertToNodeSpace(Vec2(x0, y0)), p1 = background->convertToNodeSpace(Vec2(x1, y1));
    foam->setAnchorPoint(Vec2(0, 0));
    foam->setPosition(p0);
    foam->setScaleX((p1.x - p0.x) / float(w));
    foam->setScaleY((p1.y - p0.y) / float(h));
    return foam;
}

// -- conditioner ----------------------------------------------------------------

void HairWashingScene::startConditionerMode() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Conditioner Clicks");
    conditionerBottle = Sprite::create("HairWashingScene/Washing/conditioner.png");
    conditionerBottle->setPosition(
        std::max(1.3f * W(), rightOfWindow(conditionerBottle)),
        std::max(H() + 0.5f * conditionerBottle->getContentSize().height, aboveWindow(conditionerBottle)));
    background->addChild(conditionerBottle, 6);
    conditionerBottle->runAction(EaseBounceOut::create(MoveTo::create(0.85f, Vec2(0.75f * W(), 0.83f * H()))));
    conditionerBottle->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.7f, 1.0f), ScaleTo::create(0.7f, 1.05f)})));
}

// Touches stay on during this pour, unlike the shampoo's. The tapped flag keeps a second tap from
// starting it again, and rubbing gives splashes until the area exists.
void HairWashingScene::conditionerCallback() {
    conditionerBottle->stopAllActions();
    conditionerBottle->setScale(1.0f);
    moveConditionerBottle();
}

void HairWashingScene::moveConditionerBottle() {
    pour(conditionerBottle, Vec2(0.645f * W(), 0.8f * H()),
         Vec2(std::max(1.18f * W(), rightOfWindow(conditionerBottle)), 0.86f * H()),
         &HairWashingScene::startConditionerParticle, &HairWashingScene::addConditionerLayer);
}

void HairWashingScene::startConditionerParticle() {
    startParticle("Particles/ConditionerSpill.plist", background, Vec2(0.53f * W(), 0.735f * H()), 6, 1.5f);
}

void HairWashingScene::addConditionerLayer() {
    addProgressBar();
    makeHairArea();
    enableTouch();
    addStartingBubbles(true, 70);
    // Shows the shampoo's arrow again. The touch that hid it also stopped its bobbing, so the
    // action has to be started anew.
    if (hintArrow) {
        hintArrow->setVisible(true);
        hintArrow->runAction(ActionsManager::getRepeatingUpDownAction(
            hintArrow->getPositionY(), hintArrow->getPositionY() + 20, hintArrow->getPositionX()));
    }
}

// -- progress bar -------------------------------------------------------------------

void HairWashingScene::addProgressBar() {
    // Bar and rubbing face belong together: removeProgressBar takes away the one and ends the
    // other.
    SalonProgressBar::slideIn(background, W(), H(), barBase, barFill);
    setExpression(Expression::Rubbing);
}

void HairWashingScene::removeProgressBar() {
    if (barBase) {
        // The bar leaves the screen first, then drops its children, then itself. Removal is last
        // because a removed node runs no further steps.
        barBase->runAction(
            Sequence::create({SalonProgressBar::slideOut(barBase, W(), H()),
                              CallFuncN::create([](Node* n) { n->removeAllChildren(true); }), RemoveSelf::create()}));
    }
    setExpression(Expression::Happy);
}

void HairWashingScene::enableTouch() { setTouchEnabled(true); }

// -- touches --------------------------------------------------------------------------

void HairWashingScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    // Bottles, hair area and princess are all children of the background, so the point is compared
    // in its coordinates. Further fingers are ignored.
    const Vec2 p = background->convertTouchToNodeSpace(touches.front());
    if (hintArrow && hintArrow->isVisible()) {
        hintArrow->stopAllActions();
        hintArrow->setVisible(false);
    }
    // The flag allows one pour per bottle; the bottle is still there for most of the pour and
    // could be hit again. Its box is read at the time of the tap, so it can be caught while still
    // falling.
    if (washingMode == kShampoo && !shampooBottleTapped && shampooBottle &&
        shampooBottle->boundingBox().containsPoint(p)) {
        shampooBottleTapped = true;
        coachProgress();
        // The glugs start with the tap: the bottle's way to the hair is part of the pour.
        SoundManager::sharedSoundManager()->playPourSound();
        shampooCallback();
        return;
    }
    if (washingMode == kConditioner && !conditionerBottleTapped && conditionerBottle &&
        conditionerBottle->boundingBox().containsPoint(p)) {
        conditionerBottleTapped = true;
        coachProgress();
        SoundManager::sharedSoundManager()->playPourSound();
        conditionerCallback();
    }
}

void HairWashingScene::onTouchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    // Foam comes from moving: a tap alone adds none, and while the shower runs or the wash is
    // finished a stroke does nothing.
    if (washingMode != kShampoo && washingMode != kConditioner) return;
    strokeAt(background->convertTouchToNodeSpace(touches.front()));
}

// Looks the point up in the mask, which is stretched over her whole picture. With a picture of 400
// by 600 whose lower left corner is at (100, 0) and a mask of 200 by 300, the point (300, 450)
// gives fx 0.5 and fy 0.25, so column 100 and row 75. The first of that pixel's four bytes
// decides: above 127 is hair. Without a mask the answer is no.
bool HairWashingScene::onHair(Vec2 point) const {
    if (!hairMask || !princess || hairMask->getWidth() <= 0) return false;
    const Size p = princess->getContentSize();
    if (p.width <= 0 || p.height <= 0) return false;
    const Vec2 local = point - (princess->getPosition() - Vec2(0.5f * p.width, 0.5f * p.height));
    const float fx = local.x / p.width, fy = 1 - local.y / p.height;  // the mask's rows run downwards
    // Leaving out 1 itself keeps the column and row below the mask's width and height, so the read
    // stays inside the pixels.
    if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) return false;
    const int x = static_cast<int>(fx * hairMask->getWidth()), y = static_cast<int>(fy * hairMask->getHeight());
    return hairMask->rgba()[(static_cast<size_t>(y) * hairMask->getWidth() + x) * 4] > 127;
}

// Eight points round the bubble at most of its radius must be hair; the
// bubble shrinks until they are, so foam at her hairline or the fringe's
// edge stays on her hair.
float HairWashingScene::fittedScale(Vec2 point, float radius, float wanted) const {
    if (!hairMask) return wanted;
    // A wanted 1.0 is tried as 1.0, 0.85, 0.72, 0.61, 0.52, 0.44 and 0.38; the next would be 0.32,
    // so the loop ends and 0.35 is returned untested. A point in the hair area but off the mask's
    // hair ends there as well.
    for (float s = wanted; s > 0.35f;) {
        bool inside = true;
        for (int k = 0; k < 8 && inside; ++k) {
            // The angle steps by an eighth of a turn. A radius of 48 at scale 1 is tested at 36,
            // so the outer quarter of a bubble may hang over the edge.
            const float a = 0.785398f * k, r = 0.75f * radius * s;
            inside = onHair(point + Vec2(r * std::cos(a), r * std::sin(a)));
        }
        if (inside) return s;
        s *= 0.85f;
    }
    return 0.35f;
}

// Handles one point of a rubbing finger: a splash where foam cannot go, the start of the rinse if
// the heap is full, otherwise one more bubble.
void HairWashingScene::strokeAt(Vec2 point) {
    // Foam wherever she has hair, and in the hair area the washing counts on.
    if (!hairArea || !bubbles || (!hairArea->boundingBox().containsPoint(point) && !onHair(point))) {
        splashAt(point);
        return;
    }
    coachProgress();
    const bool conditioner = washingMode == kConditioner;
    // Tested before adding, so the bubble that fills the heap still shows in a full bar, and the
    // next stroke on the hair starts the rinse without adding one.
    if (static_cast<int>(bubbles->count()) >= kFullBubbles) {
        if (conditioner) conditionerFoamPending = true;
        else shampooFoamPending = true;
        // Leaving the foam modes makes further moves of the same finger do nothing, so the shower
        // cannot be called twice.
        washingMode = kRinsing;
        removeProgressBar();
        bringShower();
        return;
    }
    // Turned and sized a little at random, so that a rubbing finger heaps
    // up foam instead of stamping one picture in a row.
    const float radius = 0.5f * GameManager::getWidthAdjustedPoint(conditioner ? 112 : 96);
    // Runs from 0.75 to just under 1.1: a random 400 gives 0.75 + 0.14 = 0.89.
    const float wanted = 0.75f + 0.35f * static_cast<float>(lrand48() % 1000) / 1000.0f;
    addBubble(point, conditioner, static_cast<float>(lrand48() % 360), false, fittedScale(point, radius, wanted));
    SoundManager::sharedSoundManager()->playFoamSound();
    // The count includes the five starting bubbles, so the first rubbed one sets the bar to 6 /
    // kFullBubbles.
    if (barFill) barFill->setScaleY(static_cast<float>(bubbles->count()) / kFullBubbles);
}

// Rubbing her where no foam can go (before the pour, or off her hair) still
// answers: a few drops fly off with a splash.
void HairWashingScene::splashAt(Vec2 point) {
    // Points outside her picture or in the lowest 0.3 of the background's height get no splash.
    if (!princess || !princess->boundingBox().containsPoint(point) || point.y < 0.3f * H()) return;
    // Comes before the time check, so the face hears of the touch even when the splash is held
    // back.
    if (face) face->touchAnswered();
    // Move events come in quick succession; without the gap a single rub would pile up drops and
    // sounds.
    if (clock_ - lastSplash_ < kSplashGap) return;
    lastSplash_ = clock_;
    SoundManager::sharedSoundManager()->playSplashSound();
    const float s = GameManager::getWidthAdjustedPoint(1);
    for (int i = 0; i < 3; ++i) {
        Sprite* drop = Sprite::create("Particles/drop.png");
        drop->setPosition(point);
        drop->setScale(0.7f);
        drop->setColor(Color3B(170, 220, 255));
        background->addChild(drop, 8);
        // For i = 0, 1, 2 the drops go 45 left, straight and 45 right, 30, 42 and 30 up, in design
        // units. The jump then ends 40 lower, so they come down near the finger's height.
        const Vec2 to(point.x + (static_cast<float>(i) - 1) * 45 * s, point.y + (30 + 12 * (i % 2)) * s);
        drop->runAction(Sequence::create(
            {Spawn::create({JumpTo::create(0.45f, to + Vec2(0, -40 * s), 50 * s, 1), FadeOut::create(0.45f)}),
             RemoveSelf::create()}));
    }
}

void HairWashingScene::update(float dt) { clock_ += dt; }

void HairWashingScene::onTouchesEnded(const TouchSet&) {}

// Points to what moves the wash on: the next button at the end, an untapped bottle, or else a rub
// across the hair. While the shower runs there is nothing for the player to do, so no hint is
// given.
bool HairWashingScene::describeHint(Hint& hint) {
    if (washingMode == kFinished) {
        hint.target = nextButton;
        return true;
    }
    if (washingMode != kShampoo && washingMode != kConditioner) return false;
    Sprite* bottle = washingMode == kShampoo ? shampooBottle.get() : conditionerBottle.get();
    const bool tapped = washingMode == kShampoo ? shampooBottleTapped : conditionerBottleTapped;
    if (!tapped && bottle) {
        hint.target = bottle;
        return true;
    }
    // Before the layer there is no area; after it the shampoo bottle still needs 0.5 s to leave
    // with touches off.
    if (!hairArea || !isTouchEnabled()) return false;  // pouring
    const Rect a = hairArea->boundingBox();
    hint.gesture = Gesture::Rub;
    hint.target = hairArea.get();
    // Slants slightly down from left to right: in an area 100 wide and 40 high it runs from 20 to
    // 80 across, from 6 above the middle to 6 below.
    hint.path = {Vec2(a.minX() + 0.2f * a.size.width, a.midY() + 0.15f * a.size.height),
                 Vec2(a.maxX() - 0.2f * a.size.width, a.midY() - 0.15f * a.size.height)};
    return true;
}

// -- navigation --------------------------------------------------------------------------

void HairWashingScene::nextBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Hair Wash Next Button Clicks");
    SceneTable::goNext(SceneId::Washing);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}

void HairWashingScene::prevBtnPressed() {
    SceneTable::goBack(SceneId::Washing);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}
