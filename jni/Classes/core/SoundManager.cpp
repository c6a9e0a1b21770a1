#include "core/SoundManager.h"

using eng::Audio;

SoundManager* SoundManager::m_mySingleton = nullptr;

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
void SoundManager::playDryerStop() { Audio::instance()->stopAllEffects(); }
void SoundManager::playScissorSound() { Audio::instance()->playEffect("Sounds/scissor.wav"); }
void SoundManager::playBrushSound() { Audio::instance()->playEffect("Sounds/brush.wav"); }
void SoundManager::playShower_Effect() { Audio::instance()->playEffect("Sounds/shower.wav"); }
