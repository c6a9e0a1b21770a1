#include "salon/SalonPrincessFace.h"
#include <algorithm>
#include "core/SoundManager.h"

using namespace eng;

namespace {
// Seconds between blinks: uneven, so she never looks mechanical, and fixed,
// so no draw of the game's random numbers is spent on it.
constexpr float kBlinkGaps[] = {3.2f, 4.1f, 2.6f, 3.7f, 4.6f};
constexpr float kBlinkLength = 0.14f;
// A tap is short and stays put; a stroke that starts on her face is no tap.
constexpr double kTapSeconds = 0.5;
constexpr float kTapSlop = 20;
const char* kReactKey = "face reaction";
const char* kBlinkKey = "face blink";
}  // namespace

SalonPrincessFace* SalonPrincessFace::attach(Sprite* princess, Sprite* eyes, Sprite* lips, Coach* coach) {
    if (!princess || !eyes || !lips) return nullptr;
    SalonPrincessFace* face = createWith<SalonPrincessFace>(princess, eyes, lips, coach);
    if (face) princess->addChild(face);
    return face;
}

bool SalonPrincessFace::init(Sprite* princess, Sprite* eyes, Sprite* lips, Coach* coach) {
    if (!Layer::init()) return false;
    princess_ = princess;
    eyes_ = eyes;
    lips_ = lips;
    coach_ = coach;
    setContentSize(Size(0, 0));
    lids_ = Sprite::create(SalonPrincess::eyesFile(false));
    const Size e = eyes->getContentSize();
    lids_->setPosition(0.5f * e.width, 0.5f * e.height);
    lids_->setVisible(false);
    eyes->addChild(lids_);
    setTouchEnabled(true);
    schedule("face clock", [this](float dt) { clock_ += dt; });
    scheduleBlink();
    return true;
}

void SalonPrincessFace::scheduleBlink() {
    const float gap = kBlinkGaps[blinkTurn_++ % (sizeof kBlinkGaps / sizeof kBlinkGaps[0])];
    scheduleOnce(
        kBlinkKey,
        [this](float) {
            blink();
            scheduleBlink();
        },
        gap);
}

// The open eyes are hidden under closed lids for a moment; whatever the
// scene set the eyes to meanwhile is there again when the lids lift.
void SalonPrincessFace::blink() {
    ++blinks_;
    eyes_->setOpacity(0);
    lids_->setVisible(true);
    scheduleOnce(
        "face lids",
        [this](float) {
            lids_->setVisible(false);
            eyes_->setOpacity(255);
        },
        kBlinkLength);
}

void SalonPrincessFace::openEyes() {
    if (!lids_->isVisible()) return;
    unschedule("face lids");
    lids_->setVisible(false);
    eyes_->setOpacity(255);
}

void SalonPrincessFace::react(SalonPrincess::Face face, float seconds) {
    SalonPrincess::setFace(eyes_, lips_, face);
    scheduleOnce(
        kReactKey, [this](float) { SalonPrincess::setFace(eyes_, lips_, SalonPrincess::Face::Happy); }, seconds);
}

void SalonPrincessFace::celebrate(bool smallStep) {
    unschedule(kReactKey);
    SalonPrincess::setFace(eyes_, lips_, SalonPrincess::Face::Happy);
    if (smallStep) SoundManager::sharedSoundManager()->playSparkleSound();
    else SoundManager::sharedSoundManager()->playStepDoneSound();
    // Two stars pop by her cheek, turn and fade.
    const Rect f = faceBox();
    const Vec2 at[] = {Vec2(f.maxX(), f.maxY() - 0.2f * f.size.height), Vec2(f.minX(), f.midY())};
    for (int i = 0; i < 2; ++i) {
        Sprite* star = Sprite::create("Particles/star.png");
        star->setPosition(at[i]);
        star->setScale(0);
        star->setColor(i ? Color3B(255, 240, 160) : Color3B(255, 255, 255));
        star->setAdditive(true);
        princess_->addChild(star, 30);
        const float big = i ? 0.8f : 1.3f;
        star->runAction(Sequence::create({DelayTime::create(0.12f * i),
                                          Spawn::create({ScaleTo::create(0.25f, big), RotateBy::create(0.8f, 90)}),
                                          FadeOut::create(0.4f), RemoveSelf::create()}));
    }
}

Rect SalonPrincessFace::faceBox() const {
    const Rect e = eyes_->boundingBox(), l = lips_->boundingBox();
    const float x0 = std::min(e.minX(), l.minX()), x1 = std::max(e.maxX(), l.maxX());
    const float y0 = std::min(e.minY(), l.minY()), y1 = std::max(e.maxY(), l.maxY());
    const float mx = 0.15f * (x1 - x0), my = 0.15f * (y1 - y0);
    return Rect(x0 - mx, y0 - my, x1 - x0 + 2 * mx, y1 - y0 + 2 * my);
}

void SalonPrincessFace::onTouchesBegan(const TouchSet& touches) {
    tapOnFace_ = false;
    if (touches.empty() || !princess_->isVisible()) return;
    const Vec2 p = princess_->convertTouchToNodeSpace(touches.front());
    if (!faceBox().containsPoint(p)) return;
    tapOnFace_ = true;
    tapStart_ = touches.front()->getLocation();
    tapTime_ = clock_;
    progressAtTap_ = coach_ ? coach_->progressCount() : 0;
}

void SalonPrincessFace::onTouchesEnded(const TouchSet& touches) {
    if (!tapOnFace_ || touches.empty()) return;
    tapOnFace_ = false;
    if (clock_ - tapTime_ > kTapSeconds || touches.front()->getLocation().distance(tapStart_) > kTapSlop) return;
    // Decided once the scene has had the same touch: a tap that cut, poured
    // or picked something was not for her face.
    scheduleOnce(
        "face tap",
        [this](float) {
            if (coach_ && coach_->progressCount() != progressAtTap_) return;
            ++giggles_;
            SoundManager::sharedSoundManager()->playGiggleSound();
            blink();
        },
        0);
}
