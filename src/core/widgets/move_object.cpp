#include "core/widgets/move_object.hpp"

#include <cmath>

#include "engine/scene/transform.hpp"
#include "engine/time/time.hpp"

namespace velmora {

void MoveObject::Start() {
    // Folds equivalent half turns together: −180 becomes 180 and 540 becomes 180, so both spin in
    // reverse. The direction is decided once, here.
    const float yaw = std::fmod(std::fabs(transform().yaw()), 360.0f);
    direction_ = std::fabs(yaw - 180.0f) < 0.5f ? -1.0f : 1.0f;
}

void MoveObject::Update() {
    if (movementType == MovementType::Spin) {
        const float step = speed * static_cast<float>(time().deltaTime()) * direction_;
        // The remainder keeps the angle from growing without bound.
        transform().SetLocalYaw(std::fmod(transform().localYaw() + step, 360.0f));
    }
}

}  // namespace velmora
