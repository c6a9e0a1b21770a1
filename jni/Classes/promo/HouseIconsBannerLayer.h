// The strip of house icons along the top or bottom edge of a scene: up to
// four of the studio's games not yet installed, or the publisher's picture
// when none is left. A tap opens the game's store page, or the store's search
// for the publisher.
#pragma once
#include "eng/Engine.h"

class HouseIconsBannerLayer : public eng::ColorLayer {
public:
    static constexpr int kMaxIcons = 4;

    // A banner for a list of CrossPromo records (held); null if the layer
    // cannot be set up.
    static HouseIconsBannerLayer* create(eng::Array* games);
    bool init(eng::Array* games);

    void setContent();
    void addstars();
    void addGameItems();
    void gameItemCallBack(eng::Object* sender);
    void publisherURLCallBack(eng::Object* sender = nullptr);

    // A touch on the strip goes no further than the strip, as on any ad
    // banner: it must not pick whatever of the scene lies under it.
    bool onTouchBegan(eng::Touch* touch) override;

    eng::Size windowSize;
    eng::Ref<eng::Array> games;  // CrossPromo, in list order
    eng::Ref<eng::Array> items;  // the icons, or the publisher picture
    eng::Menu* menu = nullptr;
    eng::ParticleSystem* stars = nullptr;
};
