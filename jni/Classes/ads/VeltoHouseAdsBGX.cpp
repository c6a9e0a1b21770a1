#include "ads/VeltoHouseAdsBGX.h"

VeltoHouseAdsBGX* VeltoHouseAdsBGX::create() { return eng::createWith<VeltoHouseAdsBGX>(); }

bool VeltoHouseAdsBGX::init() {
    if (!eng::ColorLayer::init()) return false;
    // The layer registers while it is in the running scene and unregisters
    // when it leaves it, so a scene change never leaves a touch blocker behind.
    setTargetedTouch(kTouchPriority, true);
    setTouchEnabled(true);
    return true;
}

bool VeltoHouseAdsBGX::onTouchBegan(eng::Touch*) { return true; }
void VeltoHouseAdsBGX::onTouchMoved(eng::Touch*) {}
void VeltoHouseAdsBGX::onTouchEnded(eng::Touch*) {}
void VeltoHouseAdsBGX::onTouchCancelled(eng::Touch*) {}
