#include "salon/HairCuttingScene.h"
#include <algorithm>
#include "bridges/GoogleAnalyticsX.h"
#include "core/ActionsManager.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "salon/SalonPrincess.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;

namespace {
// The scissors' fly-in, stopped by the first tap so that they jump to it;
// and their glide off her face after a snip, stopped by the next tap.
constexpr int kFlyInTag = 1, kRestTag = 2;
constexpr float kSnipTime = 0.6f, kRestGlide = 0.25f;
}  // namespace

Scene* HairCuttingScene::scene() { return sceneWith<HairCuttingScene>(); }

HairCuttingScene* HairCuttingScene::create() { return createWith<HairCuttingScene>(); }

float HairCuttingScene::W() const { return background ? background->getContentSize().width : backgroundSize.width; }
float HairCuttingScene::H() const { return background ? background->getContentSize().height : backgroundSize.height; }

bool HairCuttingScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Cutting Screen");
    scissorsUsed = false;
    lengthNames[0] = "1";
    lengthNames[1] = "2";
    lengthNames[2] = "3";
    leftLength = topLength = rightLength = lengthNames[0];
    setTouchEnabled(true);
    setBackground("HairDryingScene/bg.png");
    setNavButtons(true);
    // Cutting is optional: the next button waits, standing still.
    nextButton->stopAllActions();
    setContent();
    return true;
}

Sprite* HairCuttingScene::addHair(const Region& r) {
    const Size p = princess->getContentSize();
    Sprite* piece = SalonPrincess::hair(SalonPrincess::format(r.format, *r.length));
    piece->setPosition(r.x * p.width, r.y * p.height);
    princess->addChild(piece, r.z);
    return piece;
}

// Sized on the piece as first created; the areas keep that size when the
// hair gets shorter.
ColorLayer* HairCuttingScene::addArea(Sprite* piece, float fw, float fh, float x, float y) {
    const Size s = piece->getContentSize();
    ColorLayer* area = ColorLayer::create(Color4B(100, 100, 100, 0), fw * s.width, fh * s.height);
    area->setPosition(x * W(), y * H());
    background->addChild(area, 10);
    return area;
}

void HairCuttingScene::addCharacter() {
    princess = Sprite::create(SalonPrincess::pictureFile());
    princess->setPosition(0.5f * W(), 0.5f * princess->getContentSize().height);
    background->addChild(princess);
    SalonPrincess::addFace(princess, eyes, lips);
    face = SalonPrincessFace::attach(princess, eyes, lips, coach);

    leftHair = addHair(left());
    topHair = addHair(top());
    rightHair = addHair(right());
    leftArea = addArea(leftHair, 0.6f, 0.6f, 0.25f, 0.15f);
    topArea = addArea(topHair, 0.65f, 0.4f, 0.35f, 0.45f);
    rightArea = addArea(rightHair, 0.6f, 0.6f, 0.6f, 0.15f);
}

void HairCuttingScene::setContent() {
    addCharacter();

    scissors = Sprite::create("CuttingScene/scissors_animation/scissors_1.png");
    scissors->setPosition(std::max(1.85f * W(), rightOfWindow(scissors)), 0.7f * H());
    background->addChild(scissors);
    Action* flyIn = EaseBackIn::create(MoveTo::create(1.5f, Vec2(0.5f * W(), 0.55f * H())));
    flyIn->setTag(kFlyInTag);
    scissors->runAction(flyIn);

    hintArrow = Sprite::create("Images/CuttingScene/arrow_queu.png");
    hintArrow->setPosition(0.3f * W(), 0.35f * H());
    hintArrow->setRotation(60);
    hintArrow->setOpacity(0);
    background->addChild(hintArrow, 200);
    hintArrow->runAction(FadeIn::create(2.0f));
    hintArrow->runAction(ActionsManager::getRepeatingUpDownAction(
        hintArrow->getPositionY(), hintArrow->getPositionY() + 20, hintArrow->getPositionX()));
}

// -- cutting -------------------------------------------------------------------

void HairCuttingScene::decrease(const Region& r) {
    std::string& length = *r.length;
    std::string shorter;
    if (length == lengthNames[0]) shorter = lengthNames[1];
    else if (length == lengthNames[1]) shorter = lengthNames[2];
    else return;  // already the shortest

    Sprite*& hair = *r.hair;
    hair->runAction(Sequence::create({FadeOut::create(2.0f), RemoveSelf::create()}));
    length = shorter;

    ColorLayer* area = *r.area;
    const Size a = area->getContentSize();
    ParticleSystem* clippings = ParticleSystem::create("Particles/particle_hair_cutting.plist");
    clippings->setPosition(0.5f * a.width, 0.5f * a.height);
    // The clippings are drawn neutral like the hair, and take her colour too.
    const Color3B tint = SalonPrincess::hairTint();
    clippings->setStartColor(Color4B(tint, 255));
    clippings->setEndColor(Color4B(tint, 0));
    clippings->setDuration(1.0f);
    clippings->setAutoRemoveOnFinish(true);
    area->addChild(clippings, 6);

    // The shorter piece shows at once while the longer one fades out.
    hair = addHair(r);

    coachProgress();
    // A start at the snip, then a smile with a sparkle at the new length.
    if (face) {
        face->react(SalonPrincess::Face::UnderDryer, 0.3f);
        SalonPrincessFace* f = face;
        face->scheduleOnce(
            "cut smile", [f](float) { f->celebrate(true); }, 0.3f);
    }
}

// Her face from brows to chin, cheek to cheek, in the background's space
// (the salon princess's eye line is at 0.674 of her height, one eye-to-mouth
// distance is 0.251 of it).
Rect HairCuttingScene::faceBox() const {
    const Size p = princess->getContentSize();
    const Vec2 origin = princess->getPosition() - Vec2(0.5f * p.width, 0.5f * p.height);
    const float u = 0.251f * p.height, ex = origin.x + 0.5f * p.width, ey = origin.y + 0.674f * p.height;
    return Rect(ex - 1.2f * u, ey - 1.6f * u, 2.4f * u, 2.22f * u);
}

// The nearest place for the scissors whose picture stays off her face:
// beside it on the side they are on, or above her brows.
Vec2 HairCuttingScene::restingPlace(Vec2 at) const {
    const Rect face = faceBox();
    const Size s = scissors->getContentSize();
    const float hw = 0.5f * s.width, hh = 0.5f * s.height;
    const Rect box(at.x - hw, at.y - hh, s.width, s.height);
    const bool overlaps =
        box.maxX() > face.minX() && box.minX() < face.maxX() && box.maxY() > face.minY() && box.minY() < face.maxY();
    if (!overlaps) return at;
    const Vec2 left(face.minX() - hw, at.y), right(face.maxX() + hw, at.y), above(at.x, face.maxY() + hh);
    Vec2 best = above;
    for (Vec2 c : {left, right})
        if (c.distance(at) < best.distance(at)) best = c;
    return best;
}

void HairCuttingScene::decreaseLeftLength() { decrease(left()); }
void HairCuttingScene::decreaseUpLength() { decrease(top()); }
void HairCuttingScene::decreaseRightLength() { decrease(right()); }

void HairCuttingScene::startScissorAnimation() {
    Animation* snip = Animation::createWithFiles(
        {"CuttingScene/scissors_animation/scissors_2.png", "CuttingScene/scissors_animation/scissors_1.png",
         "CuttingScene/scissors_animation/scissors_2.png"},
        0.1f);
    snip->setRestoreOriginalFrame(true);
    snip->setLoops(2);
    scissors->runAction(Animate::create(snip));
}

// -- touches -----------------------------------------------------------------------

void HairCuttingScene::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 p = background->convertTouchToNodeSpace(touches.front());
    if (hintArrow && hintArrow->isVisible()) {
        hintArrow->stopAllActions();
        hintArrow->setVisible(false);
    }
    // First match only: where the top overlaps a side, the top is cut.
    if (topArea->boundingBox().containsPoint(p)) decreaseUpLength();
    else if (leftArea->boundingBox().containsPoint(p)) decreaseLeftLength();
    else if (rightArea->boundingBox().containsPoint(p)) decreaseRightLength();

    SoundManager::sharedSoundManager()->playScissorSound();
    scissors->stopActionByTag(kFlyInTag);
    scissors->stopActionByTag(kRestTag);
    scissors->setPosition(p.x + GameManager::getWidthAdjustedPoint(50), p.y);
    startScissorAnimation();
    // They snip where the finger is; then they rest on her hair, not on her
    // face (a tap on the side hair by her cheek leaves them on her nose).
    const Vec2 rest = restingPlace(scissors->getPosition());
    if (!(rest == scissors->getPosition())) {
        Action* glide = Sequence::create({DelayTime::create(kSnipTime), MoveTo::create(kRestGlide, rest)});
        glide->setTag(kRestTag);
        scissors->runAction(glide);
    }
    if (!scissorsUsed) {
        scissorsUsed = true;
        GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Scissors Clicks");
    }
}

bool HairCuttingScene::describeHint(Hint& hint) {
    // The longest piece first, in the order a tap tests them.
    for (const Region& r : {top(), left(), right()}) {
        if (*r.length == lengthNames[2]) continue;
        hint.target = *r.area;
        return true;
    }
    hint.target = nextButton;
    return true;
}

// -- navigation ------------------------------------------------------------------------

void HairCuttingScene::nextBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Scissors Next Button Clicked");
    SceneTable::goNext(SceneId::Cutting);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}

void HairCuttingScene::prevBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Scissors Back Button Clicked");
    SceneTable::goBack(SceneId::Cutting);
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}
