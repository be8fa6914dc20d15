/*
 * Runs one current animation and a queue behind it; Update advances the track time and moves to
 * the next entry once the end is reached and its delay has passed.
 */
#include "engine/anim/skeleton_animation.hpp"

#include "engine/anim/animation_clips.hpp"
#include "engine/engine.hpp"

namespace engine {

void SkeletonAnimation::SetAnimation(const std::string& name, bool loop) {
    current_ = name;
    loop_ = loop;
    trackTime_ = 0;
    waited_ = 0;
    queue_.clear();
}

void SkeletonAnimation::AddAnimation(const std::string& name, bool loop, double delay) {
    // With nothing playing or queued, the animation starts at once and its delay is ignored.
    if (current_.empty() && queue_.empty()) {
        current_ = name;
        loop_ = loop;
        trackTime_ = 0;
        return;
    }
    queue_.push_back({name, loop, delay});
}

double SkeletonAnimation::currentLength() const {
    return engine().system<AnimationClips>().Length(skeleton, current_).value_or(0.0);
}

void SkeletonAnimation::Update() {
    const double dt = (unscaledTime ? time().unscaledDeltaTime() : time().deltaTime()) * timeScale;
    if (dt <= 0) {
        return;
    }
    trackTime_ += dt;
    if (queue_.empty()) {
        return;
    }
    const double length = currentLength();
    // A looping animation counts as ended at any time, while a non-looping one of unknown length
    // holds the queue.
    const bool reachedEnd = loop_ || (length > 0 && trackTime_ >= length) || current_.empty();
    if (!reachedEnd) {
        return;
    }
    waited_ += dt;
    // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0.
    if (waited_ + 1e-9 < queue_.front().delay) {
        return;
    }
    // Copied because pop_front destroys the entry.
    const Queued next = queue_.front();
    queue_.pop_front();
    current_ = next.name;
    loop_ = next.loop;
    trackTime_ = 0;
    waited_ = 0;
}

}  // namespace engine
