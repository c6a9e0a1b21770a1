// Particle files: whatever a file holds, the system loads or refuses it and
// then emits, moves and draws for a second of frames without a fault.
#include <string>
#include "FuzzSupport.h"
#include "eng/Engine.h"
#include "eng/Particles.h"
#include "eng/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    salon_fuzz::startEngine();
    static eng::Scene* scene = [] {
        eng::Scene* s = eng::Scene::create();
        eng::Director::instance()->runWithScene(s);
        eng::Platform::runFrames(1);
        return s;
    }();
    std::string dir = salon_fuzz::freshScratch();
    std::string path = dir + "fuzz.plist";
    if (!salon_fuzz::writeBytes(path, data, size)) return 0;
    eng::ParticleSystem::seedRandom(1);
    eng::ParticleSystem* ps = eng::ParticleSystem::create(path);
    ps->setPosition(eng::Vec2(384, 512));
    // Kept after it finishes, so every frame still draws and updates it.
    ps->setAutoRemoveOnFinish(false);
    scene->addChild(ps);
    eng::Platform::runFrames(60);
    ps->removeFromParent(true);
    eng::Platform::runFrames(1);
    return 0;
}
