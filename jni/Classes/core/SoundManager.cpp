/*
 * Gives every sound of the game a method of its own, so callers need no file paths; each passes
 * its path on to the audio engine. Most effects start anew at each call and may overlap, while
 * foam, towel, splash and brush strokes are skipped if their file is already sounding.
 */
#include "core/SoundManager.h"

using eng::Audio;

namespace {
// Suits calls that repeat quickly: three calls while one clip still sounds give one sound, and the
// next call after its end starts it again. The match is by path, so it also sees a clip that
// another method started.
void playUnlessPlaying(const char* path) {
    for (const Audio::EffectState& e : Audio::instance()->playingEffects())
        if (e.path == path) return;
    Audio::instance()->playEffect(path);
}
}  // namespace

SoundManager* SoundManager::m_mySingleton = nullptr;

// Made at the first call and shared from then on.
SoundManager* SoundManager::sharedSoundManager() {
    if (!m_mySingleton) {
        m_mySingleton = new SoundManager();
        m_mySingleton->init();
    }
    return m_mySingleton;
}

bool SoundManager::init() { return true; }

void SoundManager::playBackgroundMusic() { Audio::instance()->playBackgroundMusic("Sounds/background_loop.wav", true); }
void SoundManager::pauseBackgroundMusic() { Audio::instance()->pauseBackgroundMusic(); }
void SoundManager::resumeBackgroundMusic() { Audio::instance()->resumeBackgroundMusic(); }
void SoundManager::playButtonClick() { Audio::instance()->playEffect("Sounds/btn_click.wav"); }
void SoundManager::playSceneTransitionSound() { Audio::instance()->playEffect("Sounds/shimmer2.wav"); }
void SoundManager::playSparkleSound() { Audio::instance()->playEffect("Sounds/sparkle_short.wav"); }
void SoundManager::playCameraShutterSound() { Audio::instance()->playEffect("Sounds/camera_shutter.wav"); }
void SoundManager::playDryerStart() { Audio::instance()->playEffect("Sounds/hair_dryer.wav", true); }
// Ends every effect now sounding, not the dryer's alone, so a sound meant to be heard after the
// stop has to be started after this call.
void SoundManager::playDryerStop() { Audio::instance()->stopAllEffects(); }
void SoundManager::playScissorSound() { Audio::instance()->playEffect("Sounds/scissor.wav"); }
void SoundManager::playBrushSound() { Audio::instance()->playEffect("Sounds/brush.wav"); }
void SoundManager::playShower_Effect() { Audio::instance()->playEffect("Sounds/shower.wav"); }
void SoundManager::playPourSound() { Audio::instance()->playEffect("Sounds/pour.wav"); }
void SoundManager::playStepDoneSound() { Audio::instance()->playEffect("Sounds/step_done.wav"); }
void SoundManager::playStylePickSound() { Audio::instance()->playEffect("Sounds/pick_style.wav"); }
void SoundManager::playColorPickSound() { Audio::instance()->playEffect("Sounds/pick_color.wav"); }
void SoundManager::playCrownPickSound() { Audio::instance()->playEffect("Sounds/pick_crown.wav"); }
void SoundManager::playNecklacePickSound() { Audio::instance()->playEffect("Sounds/pick_necklace.wav"); }
void SoundManager::playLockedItemSound() { Audio::instance()->playEffect("Sounds/locked.wav"); }
void SoundManager::playBoardCloseSound() { Audio::instance()->playEffect("Sounds/board_close.wav"); }
void SoundManager::playGiggleSound() { Audio::instance()->playEffect("Sounds/giggle.wav"); }
void SoundManager::playFoamSound() { playUnlessPlaying("Sounds/foam.wav"); }
void SoundManager::playTowelSound() { playUnlessPlaying("Sounds/towel.wav"); }
void SoundManager::playSplashSound() { playUnlessPlaying("Sounds/splash.wav"); }
// Shares its file with playBrushSound: a stroke stays silent while that one sounds, but
// playBrushSound starts another copy regardless.
void SoundManager::playBrushStroke() { playUnlessPlaying("Sounds/brush.wav"); }
