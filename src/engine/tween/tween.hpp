#pragma once

#include <functional>
#include <memory>

#include "engine/tween/ease.hpp"

namespace engine {

class Tweens;

// A running tween, shared between the tween engine and whoever started it. It animates a fraction
// from 0 to 1 over `duration` after `delay` and hands the eased fraction to its apply function; the
// start value is read when the delay has passed, so chained tweens start where the last one ended.
class Tween {
public:
    Tween& SetDelay(double seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    // Unscaled tweens run on real time and keep going while the time scale is 0.
    Tween& SetUnscaled(bool unscaled = true) {
        unscaled_ = unscaled;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    // Stops where it is; the completion callback does not run.
    void Kill() { killed_ = true; }

    bool isPlaying() const { return !killed_ && !completed_; }
    bool isCompleted() const { return completed_; }
    bool isKilled() const { return killed_; }
    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }

private:
    friend class Tweens;
    double duration_ = 0;
    double delay_ = 0;
    double elapsed_ = 0;  // seconds since the tween was started, delay included
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    std::function<bool()> alive_;       // false once the target is destroyed
    std::function<void()> begin_;       // reads the start value
    std::function<void(float)> apply_;  // writes the value for an eased fraction
    std::function<void()> onComplete_;
    const void* target_ = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
