/*
 * Keeps a clock for the current state: Play restarts it, Update advances it by scaled time, and
 * isFinished compares it with the length looked up in AnimationClips.
 */
#include "engine/anim/animator.hpp"

#include "engine/anim/animation_clips.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"

namespace engine {

void Animator::Play(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
    // Counts replays of the same state too, which the state name alone would not reveal.
    ++playCount_;
}

double Animator::currentLength() const {
    return engine().system<AnimationClips>().Length(controller, state_).value_or(0.0);
}

bool Animator::isFinished() const {
    const double length = currentLength();
    return length > 0 && stateTime_ >= length;
}

bool Animator::GetBool(const std::string& name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Update() {
    const double dt = unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
    stateTime_ += dt * speed;
}

void Animator::HashState(StateHasher& hasher) const {
    hasher.Text(controller).Real(speed).Bool(unscaledTime).Text(state_).Real(stateTime_);
    hasher.Int(playCount_).Word(bools_.size());
    // The map iterates in name order, so the hash does not depend on the order of SetBool calls.
    for (const auto& [name, value] : bools_) {
        hasher.Text(name).Bool(value);
    }
}

}  // namespace engine
