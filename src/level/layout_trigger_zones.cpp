/*
 * Turns the zone records of a parsed layout into live trigger components in the scene. The new
 * objects hang under the given parent, while the caller gets references to the components only.
 */
#include "level/layout_trigger_zones.hpp"

namespace velmora {

std::vector<engine::Ref<engine::TriggerZone>> BuildLayoutTriggerZones(const LevelLayout& layout,
                                                                      engine::GameObject& parent) {
    std::vector<engine::Ref<engine::TriggerZone>> zones;
    zones.reserve(layout.zones.size());
    for (const LayoutZone& zone : layout.zones) {
        engine::GameObject& object = parent.CreateChild(zone.tag);
        object.SetTag(zone.tag);
        object.transform().SetLocalPosition({zone.center.x, zone.center.y, 0});
        auto& trigger = object.AddComponent<engine::TriggerZone>();
        trigger.tag = zone.tag;
        // The object stands at the centre, so the shape is centred on its origin.
        if (zone.shape == engine::TriggerShape::Circle) {
            trigger.SetCircle(zone.radius);
        } else {
            trigger.SetRectangle(zone.size);
        }
        // Every zone adds one entry and none is skipped, so result i belongs to layout.zones[i].
        zones.emplace_back(trigger);
    }
    return zones;
}

}  // namespace velmora
