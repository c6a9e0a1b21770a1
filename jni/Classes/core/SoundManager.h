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

    // An answer to every touch, each under the shower's loudness.
    void playPourSound();
    void playStepDoneSound();
    void playStylePickSound();
    void playColorPickSound();
    void playCrownPickSound();
    void playNecklacePickSound();
    void playLockedItemSound();
    void playBoardCloseSound();
    void playGiggleSound();
    // Sounds of a tool worked to and fro: one touch-move after another asks
    // for them, so each starts only when the last one has ended.
    void playFoamSound();
    void playTowelSound();
    void playSplashSound();
    void playBrushStroke();

    static SoundManager* m_mySingleton;

private:
    SoundManager() = default;
};
