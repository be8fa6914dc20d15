/*
 * Lets an area on the floor answer whether a point is inside it. Contains maps the world point
 * through ToLocal and tests it with ContainsLocal, so one map can serve many points. Waking
 * registers the zone with the trigger system, and destruction reports it there.
 */
#include "engine/nav/trigger_zone.hpp"

#include <cmath>

#include "engine/automation/state_hasher.hpp"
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

TriggerZone::WorldToLocal TriggerZone::ToLocal() const {
    // The transform chain is affine, so three points pin it down.
    const Vec2 origin = transform().InverseTransformPoint({0, 0, 0}).xy();
    // The steps are differences from origin because InverseTransformPoint returns positions,
    // translation included.
    return {origin, transform().InverseTransformPoint({1, 0, 0}).xy() - origin,
            transform().InverseTransformPoint({0, 1, 0}).xy() - origin};
}

bool TriggerZone::ContainsLocal(Vec2 local) const {
    const Vec2 d = local - center;
    if (shape == TriggerShape::Circle) {
        return d.x * d.x + d.y * d.y <= radius * radius;
    }
    // Size is the full extent, so half lies each side of center: size {4, 2} about {1, 0} spans
    // local x -1 to 3 and y -1 to 1.
    return std::abs(d.x) <= size.x * 0.5f && std::abs(d.y) <= size.y * 0.5f;
}

void TriggerZone::HashState(StateHasher& hasher) const {
    hasher.Text(tag).Int(static_cast<int>(shape)).Vector(center);
    if (shape == TriggerShape::Circle) {
        hasher.Real(radius);
    } else {
        hasher.Vector(size);
    }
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
