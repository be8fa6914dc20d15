#include "level/layout_nav_floor.hpp"

#include "level/layout_geometry.hpp"

namespace velmora {

engine::NavFloor BuildNavFloor(const LevelLayout& layout) {
    engine::NavFloor floor;
    for (const LayoutOutline& area : layout.floorAreas) {
        floor.walkable.push_back(layout_geometry::OpenRing(area.points));
    }
    for (const LayoutOutline& obstacle : layout.obstacles) {
        floor.obstacles.push_back(layout_geometry::OpenRing(obstacle.points));
    }
    return floor;
}

}  // namespace velmora
