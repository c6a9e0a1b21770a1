// The margins around the design screen: every full-screen background has a
// bleed picture (more wall, floor, meadow, sky) that the game draws under it,
// so any window shape from a 4:3 tablet to a 21:9 phone shows picture, never
// black bars.
#pragma once
#include <string>
#include "eng/Engine.h"

namespace BackgroundBleed {

// The bleed stands under its background at this z-order, below anything a
// scene puts on the background.
constexpr int kZOrder = -100000;
// The bleed is stored at half the design picture's resolution.
constexpr float kScale = 2;

// The bleed's path: the background's, with Bleed/ after the Images/ folder
// when the path names it, and in front otherwise.
std::string pathFor(const std::string& backgroundPath);

// Adds the bleed of `backgroundPath` to `background` as a child drawn before
// it, centred on it. Without a bleed picture it logs one line and adds a
// flat margin of the background's edge colours over the same area instead.
// Returns the node added (nullptr only without a background).
eng::Node* addTo(eng::Sprite* background, const std::string& backgroundPath);

// The average colour of a texture's outermost row or column of pixels.
enum class Edge { Top, Bottom, Left, Right };
eng::Color3B edgeColour(const eng::Texture* texture, Edge edge);

}  // namespace BackgroundBleed
