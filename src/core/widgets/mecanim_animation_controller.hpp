#pragma once

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

// Drives a scene object's skeletal animation through named animator states; the skin lives on the
// object's SkeletonAnimation (none until one is set).
class MecanimAnimationController : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::string currentAnim;
    double animTimeStamp = 0;  // game seconds when currentAnim started

    void PlayAnimation(const std::string& name);
    void SetMachineSkin(const std::string& name);
    // Disables and enables the animator.
    void Pause();
    void Resume();

protected:
    void Awake() override;
};

}  // namespace velmora
