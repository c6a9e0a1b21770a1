/*
 * Places a bar and its fill, and builds the moves that bring it in and take it out, both starting
 * from or ending at a point computed by outOfSight.
 */
#include "salon/SalonProgressBar.h"
#include <algorithm>

using namespace eng;

namespace {
// Wholly left of the window, which on a wide screen lies further out than
// the design screen's left edge.
float outOfSight(const Node* bar, float designX) {
    const Node* parent = bar->getParent();
    if (!parent) return designX;
    const float windowLeft = parent->convertToNodeSpace(Vec2(0, 0)).x;
    return std::min(designX, windowLeft - 0.5f * bar->getContentSize().width);
}
}  // namespace

void SalonProgressBar::slideIn(Node* parent, float w, float h, Ref<Sprite>& base, Ref<Sprite>& fill) {
    base = Sprite::create("HairWashingScene/ProgressBar/bar_base.png");
    // Added before it is positioned, since outOfSight reads the window's edge through the parent.
    parent->addChild(base, 10);
    base->setPosition(outOfSight(base, -0.5f * w), 0.5f * h);
    fill = Sprite::create("HairWashingScene/ProgressBar/bar.png");
    // Anchored at the bottom centre, so raising the Y scale from 0 grows it upward.
    fill->setAnchorPoint(Vec2(0.5f, 0));
    fill->setPosition(0.5f * base->getContentSize().width, 0);
    fill->setScaleY(0);
    base->addChild(fill, 1);
    base->runAction(MoveTo::create(0.5f, Vec2(0.2f * w, 0.5f * h)));
}

FiniteTimeAction* SalonProgressBar::slideOut(const Node* bar, float w, float h) {
    return MoveTo::create(0.5f, Vec2(bar ? outOfSight(bar, -0.3f * w) : -0.3f * w, 0.5f * h));
}
