#include "salon/SalonProgressBar.h"

using namespace eng;

void SalonProgressBar::slideIn(Node* parent, float w, float h, Ref<Sprite>& base, Ref<Sprite>& fill) {
    base = Sprite::create("HairWashingScene/ProgressBar/bar_base.png");
    base->setPosition(-0.5f * w, 0.5f * h);
    parent->addChild(base, 10);
    fill = Sprite::create("HairWashingScene/ProgressBar/bar.png");
    fill->setAnchorPoint(Vec2(0.5f, 0));
    fill->setPosition(0.5f * base->getContentSize().width, 0);
    fill->setScaleY(0);
    base->addChild(fill, 1);
    base->runAction(MoveTo::create(0.5f, Vec2(0.2f * w, 0.5f * h)));
}

FiniteTimeAction* SalonProgressBar::slideOut(float w, float h) {
    return MoveTo::create(0.5f, Vec2(-0.3f * w, 0.5f * h));
}
