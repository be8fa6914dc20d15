/*
 * Plays named animator states and records which one was requested and when, and applies skins to a
 * skeleton component on the same object. Pausing switches the animator itself off, so the recorded
 * name and time stay as they were.
 */
#include "core/widgets/mecanim_animation_controller.hpp"

#include "engine/anim/skeleton_animation.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"

namespace velmora {

void MecanimAnimationController::Awake() {
    // An animator assigned beforehand is kept; the object's own is just the fallback.
    if (!animator) {
        animator = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
    }
}

void MecanimAnimationController::PlayAnimation(const std::string& name) {
    if (engine::Animator* a = animator.get()) {
        a->Play(name);
    }
    // Recorded even when there is no animator to play the state.
    currentAnim = name;
    animTimeStamp = time().time();
}

void MecanimAnimationController::SetMachineSkin(const std::string& name) {
    engine::SkeletonAnimation* skeleton = gameObject().GetComponent<engine::SkeletonAnimation>();
    if (!skeleton) {
        skeleton = &gameObject().AddComponent<engine::SkeletonAnimation>();
    }
    skeleton->SetSkin(name);
    skeleton->UpdateMesh();
}

void MecanimAnimationController::Pause() {
    if (engine::Animator* a = animator.get()) {
        a->SetEnabled(false);
    }
}

void MecanimAnimationController::Resume() {
    if (engine::Animator* a = animator.get()) {
        a->SetEnabled(true);
    }
}

}  // namespace velmora
