#pragma once

#include <string>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/scene/component.hpp"

namespace velmora {

// Drives the interface skeletal animation on its object (a SkeletonAnimation, added when missing).
class SpineGraphicAnimationController : public engine::Component {
public:
    std::string currentAnim;
    double animTimeStamp = 0;  // game seconds when currentAnim started
    double animDuration = 0;   // seconds, 0 when the clip is not described
    float originTimeScale = 1;

    // Ignores a request for the animation already playing.
    void PlayAnimation(const std::string& name, bool loop);
    void PlayAnimation(const std::string& name, bool loop, float speed);
    // Restarts the animation even when it is the one playing.
    void PlayAnimationDuplicate(const std::string& name, bool loop);
    void AddAnimation(const std::string& name, bool loop, float delay);
    void SetMachineSkin(const std::string& name);
    void Pause();
    void Resume();
    void UpdateMesh();

    engine::SkeletonAnimation& skeleton();

private:
    void Start(const std::string& name, bool loop);
    bool paused_ = false;
};

}  // namespace velmora
