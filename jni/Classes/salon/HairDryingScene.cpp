#include "salon/HairDryingScene.h"
#include <algorithm>
#include "salon/SalonProgressBar.h"
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include "bridges/GoogleAnalyticsX.h"
#include "core/ActionsManager.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "eng/Renderer.h"
#include "eng/Texture.h"
#include "salon/SalonPrincess.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;

namespace {
// The hair's place on the princess, for the still picture and every frame.
constexpr float kHairX = 0.502f, kHairY = 0.752f;
constexpr int kOpacityStep = 2, kDryBelow = 20;

// A fresh unsigned 32-bit number from the generator launch seeded.
uint32_t random32() { return static_cast<uint32_t>(mrand48()); }
}  // namespace

Scene* HairDryingScene::scene() { return sceneWith<HairDryingScene>(); }

HairDryingScene* HairDryingScene::create() { return createWith<HairDryingScene>(); }

float HairDryingScene::W() const { return background ? background->getContentSize().width : backgroundSize.width; }
float HairDryingScene::H() const { return background ? background->getContentSize().height : backgroundSize.height; }

bool HairDryingScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Hair Dry Screen");
    dryingMode = kTowel;
    setTouchEnabled(true);
    setBackground("HairDryingScene/bg.png");
    setNavButtons(false);
    centre = Vec2(0.5f * W(), 0.5f * H());
    setContent();
    return true;
}

// The dryer comes after the towel, seconds in: its hair pictures are made
// once the scene is on its own (the previous one and its pictures gone),
// a direction a frame, rather than while both scenes are held.
void HairDryingScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    static const char* const kDirections[] = {"down", "up", "left", "right"};
    if (hairDirectionsMade > 0) return;
    schedule(
        "prepare hair",
        [this](float) {
            if (hairDirectionsMade < std::size(kDirections)) prepareHair(kDirections[hairDirectionsMade++]);
        },
        0, std::size(kDirections) - 1);
}

// Every direction's hair pictures are made ahead so that the dryer's first
// move to a side shows them at once. They are only ever drawn in her hair's
// colour: that copy is made and their decoded pixels go.
void HairDryingScene::prepareHair(const char* direction) {
    Renderer* r = Director::instance()->getRenderer();
    TextureCache* cache = TextureCache::instance();
    const Color4B tint(SalonPrincess::hairTint(), 255);
    std::vector<std::string> blown;
    for (const std::string& f : hairFrames(direction)) blown.push_back(SalonPrincess::hairFile(f));
    cache->addImages(blown);
    for (const std::string& f : blown)
        if (Texture* t = cache->textureForKey(f)) {
            shownPictures.emplace_back(t);
            if (r) r->prepareCopy(t, tint);
        }
}

// Leaving while the dryer is still held (the back key, a second finger on a
// button) must not leave its looping hum playing in the next scene. The
// buttons let go of it before their transition sound starts; this catches
// a dryer taken up again during the fade.
void HairDryingScene::onExit() {
    if (dryerDirection != kNone) releaseDryer();
    BaseScene::onExit();
}

void HairDryingScene::setContent() {
    princess = Sprite::create(SalonPrincess::pictureFile());
    const Size p = princess->getContentSize();
    princess->setPosition(0.5f * W(), 0.5f * p.height);
    background->addChild(princess, 1);
    SalonPrincess::addFace(princess, eyes, lips);
    face = SalonPrincessFace::attach(princess, eyes, lips, coach);

    hair = SalonPrincess::hair("HairDryingScene/Dryer/down/1.png");
    hair->setPosition(kHairX * p.width, kHairY * p.height);
    princess->addChild(hair, 5);

    hairArea = ColorLayer::create(Color4B(100, 100, 100, 0), 0.45f * W(), 0.15f * H());
    hairArea->setPosition(0.28f * W(), 0.38f * H());
    background->addChild(hairArea, 6);

    waterDrops = Array::create();
    const Vec2 a = hairArea->getPosition();
    const auto areaW = static_cast<uint32_t>(hairArea->getContentSize().width);
    const auto areaH = static_cast<uint32_t>(hairArea->getContentSize().height);
    for (int i = 0; i < kDrops; ++i) {
        Sprite* drop = Sprite::create("HairDryingScene/Towel/water_drops.png");
        // Two draws for the place, one for the turn, in that order, so that
        // a fixed seed gives the same drops.
        const uint32_t r1 = random32(), r2 = random32();
        drop->setPosition(a.x + static_cast<float>(areaW ? r1 % areaW : 0),
                          a.y + static_cast<float>(areaH ? r2 % areaH : 0));
        drop->setRotation(static_cast<float>(random32() % 360));
        drop->setOpacity(0);
        drop->runAction(FadeIn::create(1.0f));
        background->addChild(drop, 6);
        waterDrops->addObject(drop);
    }

    setTouchEnabled(true);
    startTowelMode();
}

void HairDryingScene::bobArrow() {
    hintArrow->runAction(ActionsManager::getRepeatingUpDownAction(
        hintArrow->getPositionY(), hintArrow->getPositionY() + 20, hintArrow->getPositionX()));
}

void HairDryingScene::startTowelMode() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Towel Clicks");
    towelStand = Sprite::create("HairDryingScene/Towel/towel_stand.png");
    const float standW = towelStand->getContentSize().width;
    towelStand->setPosition(std::max(W() + 0.5f * standW, rightOfWindow(towelStand)), 0.5f * H());
    background->addChild(towelStand);

    towel = Sprite::create("HairDryingScene/Towel/towel.png");
    towel->setPosition(std::max(W() + 0.5f * towel->getContentSize().width, rightOfWindow(towel)), 0.5f * H());
    background->addChild(towel, 10);

    // Both whole on screen: the towel is wider than its stand, so the wider
    // of the two sets how far in from the right edge they stand.
    const float halfWidest = 0.5f * std::max(standW, towel->getContentSize().width);
    towelHome = Vec2(W() - halfWidest - 0.008f * W(), towel->getPositionY());
    towelStand->runAction(MoveTo::create(0.5f, towelHome));
    towel->runAction(MoveTo::create(0.5f, towelHome));

    addProgressBar();

    hintArrow = Sprite::create("Images/CuttingScene/arrow_queu.png");
    hintArrow->setPosition(0.6f * W(), 0.5f * H());
    hintArrow->setRotation(60);
    background->addChild(hintArrow, 200);
    bobArrow();
}

// -- progress bar --------------------------------------------------------------

void HairDryingScene::addProgressBar() {
    SalonProgressBar::slideIn(background, W(), H(), barBase, barFill);
    SalonPrincess::setFace(eyes, lips, SalonPrincess::Face::Rubbing);
}

void HairDryingScene::removeProgressBar() {
    setTouchEnabled(false);
    if (towel) {
        towel->runAction(Sequence::create({MoveTo::create(0.75f, towelHome), CallFuncN::create([this](Node* n) {
                                               Ref<Node> keep(n);
                                               n->removeFromParent(true);
                                               towel = nullptr;
                                           })}));
    }
    if (barBase) {
        barBase->runAction(Sequence::create({SalonProgressBar::slideOut(barBase, W(), H()),
                                             // A removed node runs no further steps of its own
                                             // sequence, so the dryer is called in the same step.
                                             CallFuncN::create([this](Node* n) {
                                                 Ref<Node> keep(n);
                                                 n->removeAllChildren(true);
                                                 n->removeFromParent(true);
                                                 barBase = nullptr;
                                                 barFill = nullptr;
                                                 startDryingMode();
                                             })}));
    }
    SalonPrincess::setFace(eyes, lips, SalonPrincess::Face::Happy);
}

// -- towel ------------------------------------------------------------------------

void HairDryingScene::towelStroke(Vec2 point) {
    moveInBound(towel, point);
    if (!hairArea->boundingBox().intersectsRect(towel->boundingBox())) return;
    uint8_t last = 255;
    for (const auto& o : *waterDrops) {
        auto* drop = static_cast<Node*>(o.get());
        // A drop still fading in is made whole first: its fade would
        // otherwise undo the towel's work and could bring a dried drop back.
        if (drop->numberOfRunningActions() > 0) {
            drop->stopAllActions();
            drop->setOpacity(255);
        }
        int o2 = drop->getOpacity() - kOpacityStep;
        if (o2 < kDryBelow) o2 = 0;
        drop->setOpacity(static_cast<uint8_t>(o2));
        last = static_cast<uint8_t>(o2);
        if (barFill) barFill->setScaleY((255.0f - static_cast<float>(o2)) / 255.0f);
    }
    coachProgress();
    SoundManager::sharedSoundManager()->playTowelSound();
    if (last == 0) {
        removeProgressBar();
        if (face) face->celebrate();
    }
}

// -- dryer --------------------------------------------------------------------------

void HairDryingScene::startDryingMode() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Hair Drying Clicks");
    dryingMode = kDryer;
    dryer = Sprite::create("HairDryingScene/Dryer/dryer.png");
    dryer->setPosition(std::min(-0.25f * W(), leftOfWindow(dryer)), 0.75f * H());
    background->addChild(dryer, 10);
    setTouchEnabled(true);
    dryer->runAction(MoveTo::create(0.5f, Vec2(0.5f * W(), 0.5f * H())));
    if (hintArrow) {
        hintArrow->stopAllActions();
        hintArrow->setVisible(true);
        hintArrow->setPosition(0.7f * W(), 0.35f * H());
        hintArrow->setRotation(0);
        bobArrow();
    }
}

// Strict comparisons: each diagonal belongs to the quadrant clockwise of it,
// and the exact centre to the left one.
HairDryingScene::Quadrant HairDryingScene::quadrantOf(Vec2 point) const {
    const Vec2 v(point.x - centre.x, point.y - centre.y);
    const bool a = v.x > v.y, b = v.x > -v.y;
    if (a && b) return {"left", 0, false, kLeft};  // the dryer on her right
    if (a) return {"up", 90, false, kUp};          // below her
    if (b) return {"down", 270, false, kDown};     // above her
    return {"right", 0, true, kRight};             // on her left
}

void HairDryingScene::markUsed(int direction) {
    switch (direction) {
    case kUp: upUsed = true; break;
    case kDown: downUsed = true; break;
    case kLeft: leftUsed = true; break;
    case kRight: rightUsed = true; break;
    default: break;
    }
}

void HairDryingScene::showNextWhenAllUsed() {
    if (leftUsed && rightUsed && upUsed && downUsed && !nextButton->isVisible()) nextButton->setVisible(true);
}

void HairDryingScene::dryerMoved(Vec2 point) {
    moveInBound(dryer, point);
    const Quadrant q = quadrantOf(point);
    dryer->setRotation(q.dryerRotation);
    dryer->setFlipX(q.dryerFlipped);
    if (q.direction != dryerDirection) {
        stopHairAnimation();
        animateHair(q.hairDirection);
        dryerDirection = q.direction;
        markUsed(q.direction);
    }
}

void HairDryingScene::releaseDryer() {
    SoundManager::sharedSoundManager()->playDryerStop();
    stopHairAnimation();
    SalonPrincess::setFace(eyes, lips, SalonPrincess::Face::Happy);
    dryerDirection = kNone;
}

// -- hair animation ----------------------------------------------------------------------

std::vector<std::string> HairDryingScene::hairFrames(const std::string& direction) {
    std::vector<std::string> names;
    for (const char* frame : {"HairDryingScene/Dryer/%s/1.png", "HairDryingScene/Dryer/%s/2.png",
                              "HairDryingScene/Dryer/%s/3.png", "HairDryingScene/Dryer/%s/4.png"})
        names.push_back(SalonPrincess::format(frame, direction));
    return names;
}

void HairDryingScene::animateHair(const std::string& name) {
    frameNames = hairFrames(name);
    if (hair) hair->removeFromParent(true);
    const Size p = princess->getContentSize();
    hair = SalonPrincess::hair(frameNames[0]);
    hair->setPosition(kHairX * p.width, kHairY * p.height);
    princess->addChild(hair, 5);
    Animation* flutter =
        Animation::createWithFiles({SalonPrincess::hairFile(frameNames[1]), SalonPrincess::hairFile(frameNames[2]),
                                    SalonPrincess::hairFile(frameNames[3])},
                                   0.06f);
    flutter->setRestoreOriginalFrame(true);
    hair->runAction(RepeatForever::create(Animate::create(flutter)));
}

void HairDryingScene::stopHairAnimation() {
    if (!hair) return;
    hair->stopAllActions();
    if (!frameNames.empty()) hair->setTextureFromFile(SalonPrincess::hairFile(frameNames.back()));
}

// -- touches ---------------------------------------------------------------------------------

void HairDryingScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 p = background->convertTouchToNodeSpace(touches.front());
    if (hintArrow && hintArrow->isVisible()) {
        hintArrow->stopAllActions();
        hintArrow->setVisible(false);
    }
    if (dryingMode == kTowel) {
        if (towel && towel->boundingBox().containsPoint(p)) {
            held = true;
            coachProgress();
        }
        return;
    }
    if (dryingMode == kDryer && dryer && dryer->boundingBox().containsPoint(p)) {
        held = true;
        coachProgress();
        SalonPrincess::setFace(eyes, lips, SalonPrincess::Face::UnderDryer);
        SoundManager::sharedSoundManager()->playDryerStart();
        const Quadrant q = quadrantOf(p);
        dryer->setRotation(q.dryerRotation);
        dryer->setFlipX(q.dryerFlipped);
        animateHair(q.hairDirection);
        dryerDirection = q.direction;
        markUsed(q.direction);
        showNextWhenAllUsed();
    }
}

void HairDryingScene::onTouchesMoved(const TouchSet& touches) {
    if (touches.empty() || !held) return;
    const Vec2 p = background->convertTouchToNodeSpace(touches.front());
    if (dryingMode == kTowel) {
        if (towel) towelStroke(p);
    } else if (dryingMode == kDryer && dryerDirection != kNone && dryer) {
        dryerMoved(p);
        showNextWhenAllUsed();
        coachProgress();
    }
}

void HairDryingScene::onTouchesEnded(const TouchSet&) {
    held = false;
    if (dryingMode == kDryer && dryerDirection != kNone) {
        releaseDryer();
        // Her smile waits for the dryer to stop: its hum and her closed eyes
        // would hide it while she is still under the dryer.
        if (leftUsed && rightUsed && upUsed && downUsed && !dryerCelebrated && face) {
            dryerCelebrated = true;
            face->celebrate();
        }
    }
}

bool HairDryingScene::describeHint(Hint& hint) {
    if (!isTouchEnabled()) return false;
    if (dryingMode == kTowel && towel && hairArea) {
        // Over the wet hair and to and fro across it.
        const Rect a = hairArea->boundingBox();
        hint.gesture = Gesture::Drag;
        hint.target = towel.get();
        hint.path = {Vec2(a.maxX() - 0.2f * a.size.width, a.midY()), Vec2(a.minX() + 0.2f * a.size.width, a.midY()),
                     Vec2(a.midX(), a.midY())};
        return true;
    }
    if (dryingMode != kDryer || !dryer) return false;
    if (nextButton->isVisible()) {
        hint.target = nextButton;
        return true;
    }
    // Round her head towards the sides that have not blown her hair yet.
    const float dx = 0.3f * W(), dy = 0.25f * H();
    hint.gesture = Gesture::HoldMove;
    hint.target = dryer;
    if (!leftUsed) hint.path.push_back(centre + Vec2(dx, 0));
    if (!downUsed) hint.path.push_back(centre + Vec2(0, dy));
    if (!rightUsed) hint.path.push_back(centre + Vec2(-dx, 0));
    if (!upUsed) hint.path.push_back(centre + Vec2(0, -dy));
    return true;
}

// A cancelled touch lets go of the tool as a lifted finger does.
void HairDryingScene::onTouchesCancelled(const TouchSet& touches) { onTouchesEnded(touches); }

// -- navigation -------------------------------------------------------------------------------

void HairDryingScene::nextBtnPressed() {
    if (dryerDirection != kNone) releaseDryer();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Hair Dry Next Button Clicks");
    SceneTable::goNext(SceneId::Drying);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}

void HairDryingScene::prevBtnPressed() {
    if (dryerDirection != kNone) releaseDryer();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Hair Dry Back Button Clicks");
    SceneTable::goBack(SceneId::Drying);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}
