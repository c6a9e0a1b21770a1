// The host's demo: two scenes that exercise sprites, labels, a menu,
// actions, transitions, a scroll view and a particle system, built from
// generated pictures so it runs without any assets.
#pragma once

namespace eng {
class Scene;
}

namespace desktop::demo {

// The first scene of the demo; it swaps to the second and back on its own
// every few seconds, and on a tap of its menu.
eng::Scene* createScene(bool second = false);

}  // namespace desktop::demo
