#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace velmora {

// A bounce for a tapped scene object: each target grows to 1.15 × its starting scale, dips to
// 0.93 × and settles back, in 0.4 s of game time. Listens to the TapTarget (or Button) on its own
// object.
class TweenScale : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> targets;

    // Plays the bounce (what a tap does).
    void Play();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<engine::Vec3> startScales_;
    int listener_ = 0;
};

}  // namespace velmora
