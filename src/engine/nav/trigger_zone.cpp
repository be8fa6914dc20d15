#include "engine/nav/trigger_zone.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/nav/trigger_system.hpp"

namespace engine {

TriggerZone& TriggerZone::SetRectangle(Vec2 rectSize, Vec2 rectCenter) {
    shape = TriggerShape::Rectangle;
    size = rectSize;
    center = rectCenter;
    return *this;
}

TriggerZone& TriggerZone::SetCircle(float circleRadius, Vec2 circleCenter) {
    shape = TriggerShape::Circle;
    radius = circleRadius;
    center = circleCenter;
    return *this;
}

bool TriggerZone::Contains(Vec2 world) const {
    const Vec3 local = transform().InverseTransformPoint({world.x, world.y, 0});
    const Vec2 d = local.xy() - center;
    if (shape == TriggerShape::Circle) {
        return d.x * d.x + d.y * d.y <= radius * radius;
    }
    return std::abs(d.x) <= size.x * 0.5f && std::abs(d.y) <= size.y * 0.5f;
}

void TriggerZone::Awake() {
    engine().system<TriggerSystem>().AddZone(*this);
}

void TriggerZone::OnDestroy() {
    if (TriggerSystem* system = engine().FindSystem<TriggerSystem>()) {
        system->ZoneDestroyed(*this);
    }
}

}  // namespace engine
