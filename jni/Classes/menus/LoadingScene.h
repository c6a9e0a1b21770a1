// The splash with the publisher's artwork and a spinning circle. After a
// fixed wait it starts the one configuration-server fetch of the process and
// moves on to the scene it was made for, through the promoted-games scene
// when that is switched on. The arrival of the server's list can move it on
// earlier; either way it moves on once.
#pragma once
#include "core/BaseScene.h"

class LoadingScene : public BaseScene {
public:
    static constexpr float kWaitSeconds = 3.0f;

    static LoadingScene* create(BaseScene* next);
    bool init(BaseScene* next);
    ~LoadingScene() override;

    void setLoadingSprite();
    void setContents();
    // The end of the wait.
    void moveWithoutLoadComplete();
    void onSignedInResponse();
    // Replaces the running scene with the successor; later calls do nothing.
    void moveToNextScene();

    // The back key waits with the splash.
    void keyBackClicked() override {}

    eng::Ref<BaseScene> nextScene;
    eng::Sprite* loadingCircle = nullptr;
    bool movedOn = false;
};
