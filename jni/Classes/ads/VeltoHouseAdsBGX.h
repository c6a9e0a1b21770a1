// The dimming layer behind the house interstitial: it claims and swallows
// every touch, so that only the interstitial's own buttons (which come
// before it) receive any while it is up.
#pragma once
#include "eng/Engine.h"

class VeltoHouseAdsBGX : public eng::ColorLayer {
public:
    // After the interstitial's buttons, before every other receiver.
    static constexpr int kTouchPriority = eng::TouchDispatcher::kMenuPriority - 4;

    static VeltoHouseAdsBGX* create();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
};
