#include "salon/EndGameScene.h"
#include "ads/VeltoAdServiceX.h"
#include "album/PhotoAlbum.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/RateX.h"
#include "core/ActionsManager.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "gate/GrownUpGuard.h"
#include "salon/PrincessLook.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;

namespace {
constexpr float kFrameScaleHidden = 2.0f;
constexpr float kFirstFlashDelay = 1.0f, kAdDelay = 1.5f;
constexpr float kFlashTime = 1.0f, kZoomTime = 0.3f;
constexpr int kNextMenuZ = 100, kWhiteLayerZ = 110;
}  // namespace

Scene* EndGameScene::scene() { return sceneWith<EndGameScene>(); }

EndGameScene* EndGameScene::create() { return createWith<EndGameScene>(); }

float EndGameScene::W() const { return background ? background->getContentSize().width : backgroundSize.width; }
float EndGameScene::H() const { return background ? background->getContentSize().height : backgroundSize.height; }

bool EndGameScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("End Screen");
    setBackground("HairDryingScene/bg.png");
    backgroundSize = background->getContentSize();
    addCharacter();
    setFrame();
    addButtons();
    setWhiteLayer();

    // The first flash: a move to where the frame already is, as a 1 s pause.
    frame->runAction(Sequence::create({MoveTo::create(kFirstFlashDelay, frame->getPosition()),
                                       CallFunc::create([this] { onGirlGroomActionEnded(); })}));
    // The ad belongs to this visit: leaving before it is due cancels it, so
    // it never appears over the next scene.
    requestAfterDelay("game_end", kAdDelay, [this] { AdsDelayCallback(); });
    if (PhotoAlbum::isEnabled()) scheduleUpdate();
    return true;
}

void EndGameScene::addCharacter() {
    PrincessLook::Figure f = PrincessLook::addPrincess(background);
    princess = f.princess;
    eyes = f.eyes;
    lips = f.lips;
    face = SalonPrincessFace::attach(princess, eyes, lips, coach);
    Player* look = GameManager::sharedGameManager()->player;
    hair = PrincessLook::addHair(princess, look->hairStyle, look->hairColor);
    crown = PrincessLook::addCrown(princess, look->crown);
    necklace = PrincessLook::addNecklace(princess, look->necklace);
}

void EndGameScene::setFrame() {
    frame = Sprite::create("Images/EndScene/snapshoot_frame.png");
    frame->setPosition(0.5f * W(), 0.5f * H());
    frame->setScale(kFrameScaleHidden);
    frame->setVisible(false);
    background->addChild(frame, 25);
}

void EndGameScene::addButtons() {
    // In the frame's space: hidden with the frame, the three take no touch
    // until the frame is shown.
    mainButton = ImageItem::create("EndScene/menu_icon_main.png", "EndScene/menu_icon_main.png",
                                   bind(this, &EndGameScene::mainButtonCallback));
    mainButton->setPosition(0.5f * W(), 0.8f * H());
    mainButton->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 0.9f, 1.0f));

    photoButton = ImageItem::create("EndScene/menu_icon_gallery.png", "EndScene/menu_icon_gallery.png",
                                    bind(this, &EndGameScene::takeSnapshootCallback));
    photoButton->setPosition(0.22f * W(), 0.66f * H());
    photoButton->runAction(ActionsManager::getRepeatingRotateAction(0.3f, -15));

    Sprite* feedbackPicture = Sprite::create("EndScene/button_feedback.png");
    feedbackButton =
        SpriteItem::create(feedbackPicture, feedbackPicture, bind(this, &EndGameScene::onFeedbackButtonClicked));
    feedbackButton->setPosition(0.8f * W(), 0.53f * H());
    feedbackButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    feedbackButton->runAction(ActionsManager::getRepeatingRotateAction(1, 10));

    frameMenu = Menu::create({mainButton, photoButton, feedbackButton});
    frameMenu->setPosition(0, 0);
    frame->addChild(frameMenu, 4);

    nextCharacterButton = ImageItem::create("EndScene/next-character.png", "EndScene/next-character.png",
                                            bind(this, &EndGameScene::nextCharaBtnPressed));
    // On the mirror at her right, between the frame's feedback and main
    // buttons: clear of her face and of the longest hairdo, which reach the
    // bottom of the screen at the old place low on the right; and far
    // enough in that, at its largest in the pulse, it stays inside the
    // frame's window and under the main button.
    nextCharacterButton->setPosition(0.72f * W(), 0.67f * H());
    nextCharacterButton->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 1.1f, 1.2f));
    nextMenu = Menu::create({nextCharacterButton});
    nextMenu->setPosition(0, 0);
    background->addChild(nextMenu, kNextMenuZ);
}

void EndGameScene::setWhiteLayer() {
    // The whole window, margins too, not just the design screen: on a screen
    // of another shape a flash confined to the middle looks like a white card.
    const Rect win = windowOnBackground();
    whiteLayer = ColorLayer::create(Color4B(255, 255, 255, 255), win.size.width, win.size.height);
    whiteLayer->setPosition(win.origin);
    whiteLayer->setOpacity(0);
    // Over every button too: a flash is the whole picture going white.
    background->addChild(whiteLayer, kWhiteLayerZ);
}

void EndGameScene::onGirlGroomActionEnded() { startSnapshootAction(); }

void EndGameScene::startSnapshootAction() {
    SoundManager::sharedSoundManager()->playCameraShutterSound();
    // The flash: full white fading to nothing.
    whiteLayer->stopAllActions();
    whiteLayer->setOpacity(255);
    whiteLayer->runAction(
        Sequence::create({FadeTo::create(kFlashTime, 0), CallFunc::create([this] { whiteLayerCallback(); })}));
}

void EndGameScene::whiteLayerCallback() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Camera Button", "Camera Clicks");
    keepPhoto();
    ParticleSystem* stars = ParticleSystem::create("Particles/ColoredStars.plist");
    // The burst's centre is the design screen's, given in the scene layer's
    // space (the window's): the background sits centred in the window, so
    // its own (0.5 W, 0.5 H) is the window's centre, not the layer's.
    stars->setPosition(convertToNodeSpace(background->convertToWorldSpace(Vec2(0.5f * W(), 0.5f * H()))));
    stars->setDuration(1.5f);
    stars->setLife(1.1f);
    stars->setAutoRemoveOnFinish(true);
    addChild(stars, 3);
    SoundManager::sharedSoundManager()->playSparkleSound();

    Action* zoom = ScaleTo::create(kZoomTime, 1.0f);
    zoom->setTag(kFrameZoomTag);
    frame->runAction(zoom);
    frame->setVisible(true);
}

void EndGameScene::keepPhoto() {
    if (!PhotoAlbum::isEnabled()) return;
    if (photo_) finishPhoto();  // the last one first
    // The frame the flash ends in is busy enough (the stars, the zoom): the
    // photo is drawn in the frames after it, a share a frame, then read
    // back in one more.
    photo_ = PhotoAlbum::startPhoto();
    if (!photo_) {
        log("album: the photo could not be drawn; nothing is kept");
        return;
    }
    photoPart_ = 0;
    photoFrame_ = Director::instance()->getTotalFrames();
}

void EndGameScene::drawPhotoPart() {
    if (photoPart_ == kPhotoParts) {
        readPhoto();
        return;
    }
    // The photo is the framed look alone: the frame at its resting size,
    // and none of the buttons or the flash (the stars are not on the
    // background); her eyes open, should she be blinking. Every band is
    // drawn from the same look: only the frame's zoom moves meanwhile, and
    // it is set aside for the drawing.
    if (face) face->openEyes();
    const bool frameShown = frame->isVisible();
    const float frameScale = frame->getScale();
    frame->setVisible(true);
    frame->setScale(1.0f);
    frameMenu->setVisible(false);
    nextMenu->setVisible(false);
    whiteLayer->setVisible(false);
    const Rect area = background->nodeToWorldTransform().applyToRect(frame->boundingBox());
    const bool drawn = PhotoAlbum::drawPhotoPart(background, area, *photo_, photoPart_, kPhotoParts);
    frame->setVisible(frameShown);
    frame->setScale(frameScale);
    frameMenu->setVisible(true);
    nextMenu->setVisible(true);
    whiteLayer->setVisible(true);
    photoFrame_ = Director::instance()->getTotalFrames();
    if (!drawn) {
        log("album: the photo could not be drawn; nothing is kept");
        photo_.reset();
        return;
    }
    ++photoPart_;
}

// A frame of its own reads the photo back and hands it to the worker.
void EndGameScene::readPhoto() {
    photoFrame_ = Director::instance()->getTotalFrames();
    std::vector<uint8_t> pixels;
    const bool read = Director::instance()->getRenderer()->readImage(*photo_, pixels);
    photo_.reset();
    if (!read) {
        log("album: the photo could not be drawn; nothing is kept");
        return;
    }
    PhotoAlbum::sharedPhotoAlbum()->addPhoto(std::move(pixels), GameManager::sharedGameManager()->selectedCharacter,
                                             PhotoAlbum::currentLook());
}

void EndGameScene::finishPhoto() {
    while (photo_) drawPhotoPart();
}

void EndGameScene::update(float) {
    if (photo_ && Director::instance()->getTotalFrames() != photoFrame_) drawPhotoPart();
}

void EndGameScene::onExitTransitionDidStart() {
    finishPhoto();
    BaseScene::onExitTransitionDidStart();
}

void EndGameScene::onExit() {
    finishPhoto();
    BaseScene::onExit();
}

void EndGameScene::takeSnapshootCallback(Object*) {
    // A zoom still running would otherwise carry on under the next flash.
    frame->stopActionByTag(kFrameZoomTag);
    frame->setVisible(false);
    frame->setScale(kFrameScaleHidden);
    startSnapshootAction();
}

void EndGameScene::AdsDelayCallback() { VeltoAdServiceX::sharedVeltoAdServiceX()->NAS_ShowInterstitial("game_end"); }

void EndGameScene::mainButtonCallback(Object*) {
    SceneTable::goBack(SceneId::End);
    SoundManager::sharedSoundManager()->playButtonClick();
}

void EndGameScene::onFeedbackButtonClicked(Object*) {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Feedback Button", "Feedback Clicks");
    SoundManager::sharedSoundManager()->playButtonClick();
    GrownUpGuard::run([] { RateX::rateApp(""); });
}

// The look is done: the next princess waits.
bool EndGameScene::describeHint(Hint& hint) {
    // Nothing over the flash: it is the whole picture going white.
    if (whiteLayer && whiteLayer->getOpacity() > 0) return false;
    hint.target = nextCharacterButton;
    return true;
}

void EndGameScene::nextCharaBtnPressed(Object*) {
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Next Character Button", "Next Character Clicks");
    SceneTable::goNext(SceneId::End);
    SoundManager::sharedSoundManager()->playButtonClick();
}
