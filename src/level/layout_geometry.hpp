#pragma once

#include <vector>

#include "engine/math/vec.hpp"

namespace velmora {

// Plane geometry for checking a layout's floor: outlines are closed point lists (the last point
// repeats the first) in world units, y down.
namespace layout_geometry {

// Twice the signed area of a closed outline: positive when it runs clockwise on screen.
double SignedArea2(const std::vector<engine::Vec2>& outline);

// The last point repeats the first and at least three other corners make an area.
bool IsClosed(const std::vector<engine::Vec2>& outline);

// No two edges cross or touch, apart from neighbours meeting at their shared corner.
bool IsSimple(const std::vector<engine::Vec2>& outline);

enum class Place { Outside, Border, Inside };

// Where `point` lies against a closed outline; points within 1/1024 unit of an edge are on it.
Place Locate(engine::Vec2 point, const std::vector<engine::Vec2>& outline);

// Whether segments ab and cd have a point in common.
bool SegmentsMeet(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d);

// The outline without its closing point, as the navigation floor takes it.
std::vector<engine::Vec2> OpenRing(const std::vector<engine::Vec2>& outline);

}  // namespace layout_geometry
}  // namespace velmora
