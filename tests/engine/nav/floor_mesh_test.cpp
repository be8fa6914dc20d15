#include "engine/nav/floor_mesh.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>

#include "engine/nav/nav_floors.hpp"

namespace velmora::testing {
namespace {

using engine::FloorMesh;
using engine::NavFloor;
using engine::Vec2;

double Area2(const FloorMesh& mesh, const std::vector<int>& poly) {
    double sum = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = mesh.vertices[poly[i]];
        const Vec2 b = mesh.vertices[poly[(i + 1) % poly.size()]];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum;
}

// Every polygon convex and counter-clockwise within the corner limit; every directed edge used
// once, so neighbours meet on whole edges. Returns the number of edges without a neighbour.
int CheckMesh(const FloorMesh& mesh) {
    std::map<std::pair<int, int>, int> edges;
    for (const auto& poly : mesh.polygons) {
        EXPECT_GE(poly.size(), 3u);
        EXPECT_LE(poly.size(), static_cast<size_t>(engine::kMaxNavPolygonVertices));
        EXPECT_GT(Area2(mesh, poly), 0);
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = mesh.vertices[poly[i]];
            const Vec2 b = mesh.vertices[poly[(i + 1) % poly.size()]];
            const Vec2 c = mesh.vertices[poly[(i + 2) % poly.size()]];
            EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-6f);
            const std::pair<int, int> edge{poly[i], poly[(i + 1) % poly.size()]};
            EXPECT_EQ(++edges[edge], 1);
        }
    }
    int border = 0;
    for (const auto& [edge, count] : edges) {
        if (!edges.contains({edge.second, edge.first})) {
            ++border;
        }
    }
    return border;
}

double TotalArea(const FloorMesh& mesh) {
    double area = 0;
    for (const auto& poly : mesh.polygons) {
        area += Area2(mesh, poly) / 2;
    }
    return area;
}

TEST(FloorMeshTest, LShapedFloorAroundAPillarIsCoveredByConvexPolygons) {
    const FloorMesh mesh = engine::BuildFloorMesh(LFloorWithPillar());
    // Six outline edges and four pillar edges bound the floor; everything else is shared.
    EXPECT_EQ(CheckMesh(mesh), 10);
    const double lArea = 400.0 * 100 + 100.0 * 300;
    EXPECT_NEAR(TotalArea(mesh), lArea - 40.0 * 60, 1e-3);
    EXPECT_LT(mesh.polygons.size(), 12u);  // merged, not left as triangles
}

TEST(FloorMeshTest, AreasTouchingAlongPartOfAnEdgeAreJoinedThere) {
    // A room below a corridor, their shared stretch from x=100 to x=200 only part of each edge,
    // given in the opposite winding.
    NavFloor floor;
    floor.walkable.push_back({{0, 0}, {300, 0}, {300, 50}, {0, 50}});
    floor.walkable.push_back({{100, 50}, {100, 150}, {200, 150}, {200, 50}});
    const FloorMesh mesh = engine::BuildFloorMesh(floor);
    // The corridor keeps 5 edges of its own (its top split where the room meets it), the room 3.
    EXPECT_EQ(CheckMesh(mesh), 8);
    EXPECT_NEAR(TotalArea(mesh), 300.0 * 50 + 100.0 * 100, 1e-3);
}

TEST(FloorMeshTest, RefusesObstaclesOutsideEveryArea) {
    NavFloor floor{{LOutline()}, {{{300, 300}, {320, 300}, {320, 320}, {300, 320}}}};
    EXPECT_THROW(engine::BuildFloorMesh(floor), std::invalid_argument);
    NavFloor crossing{{LOutline()}, {{{380, 40}, {420, 40}, {420, 60}, {380, 60}}}};
    EXPECT_THROW(engine::BuildFloorMesh(crossing), std::invalid_argument);
}

TEST(FloorMeshTest, ManyHolesInOneAreaStillShareEdges) {
    NavFloor floor;
    floor.walkable.push_back({{0, 0}, {500, 0}, {500, 300}, {0, 300}});
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            const float x = 50.0f + i * 110, y = 60.0f + j * 120;
            floor.obstacles.push_back({{x, y}, {x + 40, y}, {x + 40, y + 50}, {x, y + 50}});
        }
    }
    const FloorMesh mesh = engine::BuildFloorMesh(floor);
    EXPECT_EQ(CheckMesh(mesh), 4 + 8 * 4);
    EXPECT_NEAR(TotalArea(mesh), 500.0 * 300 - 8 * 40.0 * 50, 1e-3);
}

}  // namespace
}  // namespace velmora::testing
