#pragma once

#include <array>
#include <vector>

#include "engine/math/vec.hpp"

namespace engine {

// Twice the signed area of a closed ring: positive when the ring turns counter-clockwise (with x
// to the right and y up).
double SignedArea2(const std::vector<Vec2>& points, const std::vector<int>& ring);

// Cuts a simple polygon with holes into triangles by ear clipping. `outer` and each hole are
// indices into `points`; the outer ring turns counter-clockwise and every hole clockwise, each hole
// lying strictly inside the outer ring without touching another. Holes are first joined to the
// outer ring by bridge edges, so the triangles use only the given vertices and every edge of the
// input is an edge of exactly one triangle. Triangles come out counter-clockwise. Throws
// std::invalid_argument when the rings cannot be cut (a self-crossing outline, for example).
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Vec2>& points,
                                                   const std::vector<int>& outer,
                                                   const std::vector<std::vector<int>>& holes);

}  // namespace engine
