// The hint that slides up in a salon scene when a still-locked bonus item is
// tapped. Only the picture; the scene base moves it.
#pragma once
#include "eng/Engine.h"

class PlayBonusMessage : public eng::ColorLayer {
public:
    static PlayBonusMessage* create(eng::Object* owner);
    static PlayBonusMessage* create();
    static eng::Scene* scene();
    bool init() override;
    void setContent();

    eng::Object* owner = nullptr;  // the scene, not owned
    eng::Sprite* board = nullptr;  // child of the layer
};
