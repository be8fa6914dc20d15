#pragma once

#include <deque>
#include <string>

#include "engine/scene/component.hpp"

namespace engine {

// The state of a skeletal animation, recorded for the renderer and tests: the current animation
// and whether it loops, the queue of animations to follow, the skin and the time scale. A queued
// animation starts `delay` seconds after it became next in line once the current one (if it does
// not loop) has reached its end, or after `delay` seconds of a looping one. Lengths come from
// AnimationClips under the name `skeleton`.
//
// Renderer: pose `skeleton` with `skin` in animation `currentAnimation` at `trackTime` seconds.
class SkeletonAnimation : public Component {
public:
    std::string skeleton;
    // Playback speed; 0 holds the pose.
    float timeScale = 1;
    bool unscaledTime = false;

    struct Queued {
        std::string name;
        bool loop = false;
        double delay = 0;
    };

    // Replaces the current animation and clears the queue.
    void SetAnimation(const std::string& name, bool loop);
    void AddAnimation(const std::string& name, bool loop, double delay);
    void SetSkin(const std::string& skin) { skin_ = skin; }

    const std::string& currentAnimation() const { return current_; }
    bool loop() const { return loop_; }
    double trackTime() const { return trackTime_; }
    const std::string& skin() const { return skin_; }
    const std::deque<Queued>& queue() const { return queue_; }
    // The current animation's length, or 0 when it is not described.
    double currentLength() const;
    // Incremented whenever the pose needs rebuilding (skin or attachments changed).
    int meshVersion() const { return meshVersion_; }
    void UpdateMesh() { ++meshVersion_; }

protected:
    void Update() override;

private:
    std::string current_;
    bool loop_ = false;
    double trackTime_ = 0;
    double waited_ = 0;  // seconds the head of the queue has waited for its turn
    std::string skin_;
    std::deque<Queued> queue_;
    int meshVersion_ = 0;
};

}  // namespace engine
