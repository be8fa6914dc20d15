#pragma once

#include <vector>

#include "engine/math/vec.hpp"
#include "engine/nav/floor_mesh.hpp"

namespace velmora::testing {

// An L-shaped floor: a strip 400 wide and 100 deep along the top, and one 100 wide and 400 deep
// down the left, with the inner corner at (100, 100).
inline std::vector<engine::Vec2> LOutline() {
    return {{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 400}, {0, 400}};
}

// A pillar standing in the top strip, 40 wide, 60 deep, with a 10-unit gap below it.
inline std::vector<engine::Vec2> Pillar() {
    return {{180, 30}, {220, 30}, {220, 90}, {180, 90}};
}

inline engine::NavFloor LFloorWithPillar() {
    return {{LOutline()}, {Pillar()}};
}

inline bool InL(engine::Vec2 p) {
    const float e = 0.01f;
    const bool topStrip = p.x >= -e && p.x <= 400 + e && p.y >= -e && p.y <= 100 + e;
    const bool leftStrip = p.x >= -e && p.x <= 100 + e && p.y >= -e && p.y <= 400 + e;
    return topStrip || leftStrip;
}

inline bool InPillar(engine::Vec2 p) {
    const float e = 0.01f;
    return p.x > 180 + e && p.x < 220 - e && p.y > 30 + e && p.y < 90 - e;
}

}  // namespace velmora::testing
