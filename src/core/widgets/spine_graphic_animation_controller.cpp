/*
 * Wraps the object's skeleton with bookkeeping of the current clip, its start time and its length,
 * and with a pause made by setting the time scale to 0. Both kinds of play request end in the
 * private Start, which writes that bookkeeping.
 */
#include "core/widgets/spine_graphic_animation_controller.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"

namespace velmora {

engine::SkeletonAnimation& SpineGraphicAnimationController::skeleton() {
    if (auto* s = gameObject().GetComponent<engine::SkeletonAnimation>()) {
        return *s;
    }
    return gameObject().AddComponent<engine::SkeletonAnimation>();
}

void SpineGraphicAnimationController::Start(const std::string& name, bool loop) {
    engine::SkeletonAnimation& s = skeleton();
    s.SetAnimation(name, loop);
    currentAnim = name;
    animTimeStamp = time().time();
    // Read after SetAnimation, so the length belongs to the new clip.
    animDuration = s.currentLength();
}

void SpineGraphicAnimationController::PlayAnimation(const std::string& name, bool loop) {
    // Only the name is compared: asking for the same clip with a different loop value changes
    // nothing.
    if (name == currentAnim) {
        return;
    }
    Start(name, loop);
}

void SpineGraphicAnimationController::PlayAnimation(const std::string& name, bool loop,
                                                    float speed) {
    // A speed given outright ends a pause: the next Pause must stop this speed, not be ignored.
    paused_ = false;
    // Applied before the name check, so the speed changes even when the clip is already playing.
    skeleton().timeScale = speed;
    PlayAnimation(name, loop);
}

void SpineGraphicAnimationController::PlayAnimationDuplicate(const std::string& name, bool loop) {
    Start(name, loop);
}

void SpineGraphicAnimationController::AddAnimation(const std::string& name, bool loop,
                                                   float delay) {
    // Queuing leaves currentAnim and its times untouched, so they still describe the clip started
    // last.
    skeleton().AddAnimation(name, loop, delay);
}

void SpineGraphicAnimationController::SetMachineSkin(const std::string& name) {
    skeleton().SetSkin(name);
    skeleton().UpdateMesh();
}

void SpineGraphicAnimationController::Pause() {
    // A second pause must not remember 0 as the speed to come back to.
    if (paused_) {
        return;
    }
    paused_ = true;
    originTimeScale = skeleton().timeScale;
    skeleton().timeScale = 0;
}

void SpineGraphicAnimationController::Resume() {
    // Without this check, a stray Resume would overwrite the current speed with an old saved one.
    if (!paused_) {
        return;
    }
    paused_ = false;
    skeleton().timeScale = originTimeScale;
}

void SpineGraphicAnimationController::UpdateMesh() {
    skeleton().UpdateMesh();
}

}  // namespace velmora
