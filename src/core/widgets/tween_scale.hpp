#pragma once

#include <vector>

#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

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

private:
    std::vector<engine::Vec3> startScales_;
    engine::Connection tapped_;  // to the tap target or button on this object
};

}  // namespace velmora
