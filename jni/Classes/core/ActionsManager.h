// Repeating animation presets for buttons and hint arrows. Each call builds
// a new autoreleased action; positions are in the node's parent space.
#pragma once
#include "eng/Engine.h"

class ActionsManager {
public:
    // For ever: scale to scale2, then back to scale1, `duration` each.
    static eng::Action* getRepeatingScaleAction(float duration, float scale1, float scale2);
    // For ever: to (xB, y) in 0.5 s, then to (xA, y) in 0.5 s.
    static eng::Action* getRepeatingToFroAction(float xA, float xB, float y);
    // The same trip ten times, then done.
    static eng::Action* getRepeatedToFroAction(float xA, float xB, float y);
    // For ever: to (x, yB) in 0.5 s, then to (x, yA) in 0.5 s.
    static eng::Action* getRepeatingUpDownAction(float yA, float yB, float x);
    // For ever: sway by angle, back past the start by -angle, and home again.
    static eng::Action* getRepeatingRotateAction(float duration, float angle);
    // For ever: one hop of `height` to (x, y) in `duration`.
    static eng::Action* getRepeatingJumpAction(float duration, float x, float y, float height);
};
