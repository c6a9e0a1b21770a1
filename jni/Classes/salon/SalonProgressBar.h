// The upright progress bar that washing, drying and combing share: a base
// with its fill growing from the bottom, sliding in from beyond the left edge.
#pragma once
#include "eng/Engine.h"

class SalonProgressBar {
public:
    // A new bar with an empty fill, added to `parent` (w × h) at z-order 10
    // out of sight left of the window and sliding in to 0.2 of its width.
    static void slideIn(eng::Node* parent, float w, float h, eng::Ref<eng::Sprite>& base, eng::Ref<eng::Sprite>& fill);
    // The move of `bar` back out beyond the window's left edge; the caller
    // adds what follows it.
    static eng::FiniteTimeAction* slideOut(const eng::Node* bar, float w, float h);
};
