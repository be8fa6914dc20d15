#pragma once

#include <map>
#include <string>

#include "engine/scene/component.hpp"

namespace engine {

// The state of an animation controller with named states, recorded for the renderer and tests:
// the state playing, how long it has played, boolean parameters and the playback speed. A
// disabled animator holds its state and time. Clip lengths come from AnimationClips under the
// name `controller`.
//
// Renderer: show the clip `currentState` of `controller` at `stateTime` seconds (looping when
// the clip loops); nothing is drawn for an unknown clip.
class Animator : public Component {
public:
    void HashState(StateHasher& hasher) const override;
    std::string controller;
    float speed = 1;
    // Advances on unscaled time (interface animations that play while the game is paused).
    bool unscaledTime = false;

    void Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    // Seconds the current state has played, times speed.
    double stateTime() const { return stateTime_; }
    // The current clip's length, or 0 when it is not described.
    double currentLength() const;
    // Whether the current state's clip has played to its end (never for an unknown length).
    bool isFinished() const;
    int playCount() const { return playCount_; }

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    const std::map<std::string, bool>& bools() const { return bools_; }

protected:
    void Update() override;

private:
    std::string state_;
    double stateTime_ = 0;
    int playCount_ = 0;
    std::map<std::string, bool> bools_;
};

}  // namespace engine
