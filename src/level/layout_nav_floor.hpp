#pragma once

#include "engine/nav/floor_mesh.hpp"
#include "level/level_layout.hpp"

namespace velmora {

// The walkable floor of a layout as the navigation system takes it: every area and obstacle
// outline without its closing point.
engine::NavFloor BuildNavFloor(const LevelLayout& layout);

}  // namespace velmora
