#pragma once

#include <vector>

#include "engine/math/vec.hpp"

namespace engine {

// A level's walkable floor as its layout describes it, in world units (x, y).
struct NavFloor {
    // Outlines of the walkable areas, either winding; they may be concave and may touch one another
    // along their edges (the shared stretch joins them) but must not overlap.
    std::vector<std::vector<Vec2>> walkable;
    // Outlines of obstacles (pillars, counters), each strictly inside one walkable outline.
    std::vector<std::vector<Vec2>> obstacles;
};

// The most corners a navigation polygon has (Detour's own limit).
inline constexpr int kMaxNavPolygonVertices = 6;

// The floor cut into convex polygons over one shared vertex list: neighbouring polygons share
// whole edges (the same two vertex indices), which is how the path search finds its way from one
// to the next.
struct FloorMesh {
    std::vector<Vec2> vertices;
    // Counter-clockwise (x right, y up), at most kMaxNavPolygonVertices corners each.
    std::vector<std::vector<int>> polygons;
};

// Welds points closer than 1/1024 unit, splits edges where another outline's corner lies on them,
// triangulates each area around its obstacles and merges the triangles back into convex polygons.
// Throws std::invalid_argument for an obstacle outside every area or an outline that crosses
// itself.
FloorMesh BuildFloorMesh(const NavFloor& floor);

}  // namespace engine
