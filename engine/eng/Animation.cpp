// Frame animations and the action that plays them on a sprite.
#include <algorithm>
#include <cmath>
#include "eng/Actions.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"

namespace eng {

// Builds lists of textures and plays them on a sprite by mapping progress to a frame index.
// Animate takes its duration from the Animation at creation, notes the sprite's texture when
// started, swaps textures in update() and may put the first one back in stop(). Frames are read
// live from the shared Animation.
Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delay) {
    Animation* a = create();
    a->setDelayPerUnit(delay);
    for (auto& f : files) a->addFrameWithFile(f);
    return a;
}

void Animation::addFrame(Texture* texture) {
    // A null texture is dropped, so update() can use the entries unchecked.
    if (texture) frames_.emplace_back(texture);
}

void Animation::addFrameWithFile(const std::string& path) {
    Texture* t = TextureCache::instance()->addImage(path);
    if (!t) {
        log("Animation: frame \"%s\" skipped (no such image)", path.c_str());
        return;
    }
    addFrame(t);
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    a->autorelease();
    a->animation_ = animation;
    a->initWithDuration(animation->totalDuration());
    return a;
}

void Animate::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    // Forces the first update() to set a texture, also when the action is run again.
    lastFrame_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(t);
    original_ = sprite ? sprite->getTexture() : nullptr;
    if (!sprite) log("Animate: the target is not a sprite; nothing to animate");
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const auto& frames = animation_->frames();
    if (frames.empty()) return;
    size_t n = frames.size();
    // At least one loop, so that units - 1 below cannot wrap. With 4 frames and 2 loops there are
    // 8 units: t = 0.6 gives 4.8, unit 4, frame 0 of the second loop.
    size_t units = n * std::max(1u, animation_->getLoops());
    t = std::clamp(t, 0.0f, 1.0f);  // eases may overshoot either end
    // Frame k shows from k*delay on; the last unit holds to the end.
    size_t unit = std::min(units - 1, static_cast<size_t>(std::floor(t * static_cast<float>(units) + 1e-4f)));
    int frame = static_cast<int>(unit % n);
    // Touches the sprite only when the frame changes.
    if (frame != lastFrame_) {
        sprite->setTexture(frames[static_cast<size_t>(frame)]);
        lastFrame_ = frame;
    }
}

void Animate::stop() {
    // Restores before the base stop(), while target_ is still needed.
    if (animation_->getRestoreOriginalFrame() && original_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setTexture(original_);
    IntervalAction::stop();
}

Action* Animate::clone() const { return create(animation_); }

}  // namespace eng
