#pragma once

#include <string>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class TriggerShape {
    Rectangle,
    Circle,
};

// A tagged area on the floor whose enter and leave events reach the TriggerListener components of
// bodies (objects with a NavAgent or a TriggerBody) crossing it. The shape sits in the zone
// object's local space (it moves, turns and scales with the object); its border counts as inside.
class TriggerZone : public Component {
public:
    std::string tag;  // what the zone is for, as the layout names it
    TriggerShape shape = TriggerShape::Rectangle;
    Vec2 center{};     // local units from the object's origin
    Vec2 size{};       // rectangle width and height, local units
    float radius = 0;  // circle radius, local units

    TriggerZone& SetRectangle(Vec2 rectSize, Vec2 rectCenter = {});
    TriggerZone& SetCircle(float circleRadius, Vec2 circleCenter = {});

    // Whether the world point lies in the zone.
    bool Contains(Vec2 world) const { return ContainsLocal(ToLocal().Apply(world)); }

    // The map from world x, y into the zone object's local x, y, taken once to test many points.
    struct WorldToLocal {
        Vec2 origin;  // where the world origin lands
        Vec2 ex, ey;  // where the world unit steps land, relative to the origin
        Vec2 Apply(Vec2 w) const { return origin + ex * w.x + ey * w.y; }
    };
    WorldToLocal ToLocal() const;
    bool ContainsLocal(Vec2 local) const;

    void HashState(StateHasher& hasher) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
