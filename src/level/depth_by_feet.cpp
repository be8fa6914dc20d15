#include "level/depth_by_feet.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"

namespace velmora {

namespace {

constexpr float kSameDepth = 1e-5f;  // a change smaller than this is not written

}  // namespace

void DepthByFeet::LateUpdate() {
    engine::Transform& transform = gameObject().transform();
    engine::Vec3 position = transform.position();
    const float z = DepthAt(position.y);
    if (std::abs(position.z - z) > kSameDepth) {
        position.z = z;
        transform.SetPosition(position);
    }
}

}  // namespace velmora
