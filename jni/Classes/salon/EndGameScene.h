// The last salon scene: the finished look, a camera flash, stars, and the
// picture frame zooming in around her with its main-menu, photo and
// feedback buttons; a pulsing button leads on to the next princess. An
// interstitial is asked for 1.5 s into the visit. With the photo album on,
// each flash keeps the framed look in the album.
#pragma once
#include <memory>
#include "core/BaseScene.h"

class SalonPrincessFace;

class EndGameScene : public BaseScene {
public:
    static constexpr int kFrameZoomTag = 0x7a6d;  // the frame's zoom, on the frame

    static eng::Scene* scene();
    static EndGameScene* create();
    bool init() override;

    void addCharacter();
    void setFrame();
    void addButtons();
    void setWhiteLayer();

    void mainButtonCallback(eng::Object* sender = nullptr);
    void takeSnapshootCallback(eng::Object* sender = nullptr);
    void onFeedbackButtonClicked(eng::Object* sender = nullptr);
    void nextCharaBtnPressed(eng::Object* sender = nullptr);

    void startSnapshootAction();
    void whiteLayerCallback();
    void onGirlGroomActionEnded();
    void AdsDelayCallback();
    // With the photo album on: the framed look, as the flash ends, into the
    // album. Drawn off screen in kPhotoParts shares, one a frame in the
    // frames after the flash, and read back in one more, so that no frame
    // pays for all of it; leaving the scene finishes it at once.
    static constexpr int kPhotoParts = 4;
    void keepPhoto();
    bool isPhotoBeingDrawn() const { return photo_ != nullptr; }
    // What is still to do of the photo, at once.
    void finishPhoto();
    void update(float dt) override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    eng::Sprite* princess = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* hair = nullptr;
    eng::Sprite* crown = nullptr;     // none without a crown in the look
    eng::Sprite* necklace = nullptr;  // none without a necklace
    eng::Sprite* frame = nullptr;
    eng::ColorLayer* whiteLayer = nullptr;
    eng::MenuItem* mainButton = nullptr;
    eng::MenuItem* photoButton = nullptr;
    eng::MenuItem* feedbackButton = nullptr;
    eng::MenuItem* nextCharacterButton = nullptr;
    eng::Menu* frameMenu = nullptr;
    eng::Menu* nextMenu = nullptr;

    // The gesture the coach shows when the player waits.
    bool describeHint(eng::Hint& hint) override;
    SalonPrincessFace* face = nullptr;

private:
    void drawPhotoPart();  // the next share, or the reading back once all are drawn
    void readPhoto();
    std::unique_ptr<eng::OffscreenImage> photo_;
    int photoPart_ = 0;
    unsigned long photoFrame_ = 0;  // the frame the last part was drawn in
    float W() const;
    float H() const;
};
