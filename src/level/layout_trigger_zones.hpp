#pragma once

#include <vector>

#include "engine/nav/trigger_zone.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "level/level_layout.hpp"

namespace velmora {

// Places the layout's trigger zones under `parent`: one child per zone, named and tagged after
// it ("WaitPointIn"), standing at the zone's centre (layout units are the parent's local units)
// and carrying an engine::TriggerZone of the zone's shape. Returns the zones in layout order.
std::vector<engine::Ref<engine::TriggerZone>> BuildLayoutTriggerZones(const LevelLayout& layout,
                                                                      engine::GameObject& parent);

}  // namespace velmora
