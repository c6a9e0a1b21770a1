// Every sound of the game by name, so that scenes never handle file names.
#pragma once
#include "eng/Engine.h"

class SoundManager : public eng::Object {
public:
    static SoundManager* sharedSoundManager();
    virtual bool init();

    void playBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void playButtonClick();
    void playSceneTransitionSound();
    void playSparkleSound();
    void playCameraShutterSound();
    void playDryerStart();
    // Silences every effect, not only the dryer.
    void playDryerStop();
    void playScissorSound();
    void playBrushSound();
    void playShower_Effect();

    static SoundManager* m_mySingleton;

private:
    SoundManager() = default;
};
