// The one way the game's overlays (the exit dialog, the daily-bonus board and
// pop-ups, the play-bonus hint) are made: set up, given their owner's
// settings, placed at the origin, filled, and handed out autoreleased; and
// the scene() every overlay offers, which shows it alone without an owner.
// An overlay class has create() (set-up only) and setContent().
#pragma once
#include "eng/Engine.h"

// The name every overlay carries while it is in a scene, so the scene knows
// that something covers it (the coach's hand then stays away).
inline constexpr const char* kOverlayNodeName = "overlay";

template <class T, class Configure>
T* createOverlay(Configure&& configure) {
    T* overlay = eng::createWith<T>();
    if (!overlay) return nullptr;
    overlay->setName(kOverlayNodeName);
    configure(overlay);
    overlay->setPosition(0, 0);
    overlay->setContent();
    return overlay;
}

template <class T>
eng::Scene* overlayScene() {
    return eng::sceneWith<T>([](T* layer) { layer->setContent(); });
}
