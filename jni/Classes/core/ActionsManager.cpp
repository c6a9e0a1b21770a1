/*
 * Assembles endless or counted animations from short timed steps. The scale, move and jump presets
 * aim at absolute values, so their first step starts from wherever the node stands; the rotate
 * preset turns relative to the node's current angle.
 */
#include "core/ActionsManager.h"

using namespace eng;

Action* ActionsManager::getRepeatingScaleAction(float duration, float scale1, float scale2) {
    return RepeatForever::create(
        Sequence::create({ScaleTo::create(duration, scale2), ScaleTo::create(duration, scale1)}));
}

static Sequence* toFro(float xA, float xB, float y) {
    return Sequence::create({MoveTo::create(0.5f, Vec2(xB, y)), MoveTo::create(0.5f, Vec2(xA, y))});
}

Action* ActionsManager::getRepeatingToFroAction(float xA, float xB, float y) {
    return RepeatForever::create(toFro(xA, xB, y));
}

Action* ActionsManager::getRepeatedToFroAction(float xA, float xB, float y) {
    return Repeat::create(toFro(xA, xB, y), 10);
}

Action* ActionsManager::getRepeatingUpDownAction(float yA, float yB, float x) {
    return RepeatForever::create(
        Sequence::create({MoveTo::create(0.5f, Vec2(x, yB)), MoveTo::create(0.5f, Vec2(x, yA))}));
}

Action* ActionsManager::getRepeatingRotateAction(float duration, float angle) {
    // The four turns add up to zero, so the loop does not drift: with angle 10 the node passes
    // +10, 0 and -10 and ends at 0.
    return RepeatForever::create(
        Sequence::create({RotateBy::create(duration, angle), RotateBy::create(duration, -angle),
                          RotateBy::create(duration, -angle), RotateBy::create(duration, angle)}));
}

Action* ActionsManager::getRepeatingJumpAction(float duration, float x, float y, float height) {
    return RepeatForever::create(JumpTo::create(duration, Vec2(x, y), height, 1));
}
