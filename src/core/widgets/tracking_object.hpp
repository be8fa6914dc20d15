#pragma once

#include <string>

#include "engine/math/vec.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

// Places itself on another object at start: that object's position plus `offset`, keeping its own
// depth plus the depth offset. The object is found by name when none is set.
class TrackingObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> objectForTracking;
    std::string objectForTrackingName;
    engine::Vec3 offset;

protected:
    void Start() override;
};

}  // namespace velmora
