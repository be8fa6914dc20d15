#pragma once

#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "level/layout_problems.hpp"
#include "level/level_layout.hpp"

namespace velmora {

// Checks a layout's floor as it is made: every outline closed, not crossing itself, areas wound
// clockwise on screen and obstacles counter-clockwise, areas not overlapping, each obstacle
// strictly inside one area. Then answers whether a point is on the well-formed part of the floor.
class LayoutFloorCheck {
public:
    LayoutFloorCheck(const LevelLayout& layout, LayoutProblems& problems);

    // On a walkable area (its border counts) and not inside an obstacle.
    bool OnFloor(engine::Vec2 p) const;
    // Reports `field` when `p` is off the floor.
    void Point(const std::string& field, engine::Vec2 p) const;

private:
    bool Outline(const std::string& field, const std::vector<engine::Vec2>& points, bool isArea);

    LayoutProblems& problems_;
    std::vector<const std::vector<engine::Vec2>*> areas_;      // well-formed areas
    std::vector<const std::vector<engine::Vec2>*> obstacles_;  // well-formed obstacles
};

}  // namespace velmora
