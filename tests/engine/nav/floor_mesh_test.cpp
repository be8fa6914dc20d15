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

NavFloor ManyPillars() {
    NavFloor floor;
    floor.walkable.push_back({{0, 0}, {500, 0}, {500, 300}, {0, 300}});
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            const float x = 50.0f + i * 110, y = 60.0f + j * 120;
            floor.obstacles.push_back({{x, y}, {x + 40, y}, {x + 40, y + 50}, {x, y + 50}});
        }
    }
    return floor;
}

TEST(FloorMeshTest, FloorsWithObstaclesAreCoveredByConvexPolygonsSharingEdges) {
    struct Case {
        const char* name;
        NavFloor floor;
        int borderEdges;  // outline and obstacle edges: every other edge is shared
        double area;
    };
    const Case cases[] = {
        {"L with a pillar", LFloorWithPillar(), 6 + 4, 400.0 * 100 + 100.0 * 300 - 40.0 * 60},
        {"eight pillars", ManyPillars(), 4 + 8 * 4, 500.0 * 300 - 8 * 40.0 * 50},
        // A U with a pillar in each arm.
        {"U",
         {{{{0, 0},
            {300, 0},
            {300, 300},
            {200, 300},
            {200, 100},
            {100, 100},
            {100, 300},
            {0, 300}}},
          {{{30, 150}, {70, 150}, {70, 200}, {30, 200}},
           {{230, 150}, {270, 150}, {270, 200}, {230, 200}}}},
         8 + 8,
         300.0 * 300 - 100.0 * 200 - 2 * 40.0 * 50},
        // A spike hangs from the top wall between the obstacle and the far corner its bridge would
        // otherwise reach: the bridge must go to the spike's tip instead.
        {"spike",
         {{{{0, 0}, {300, 0}, {300, 200}, {220, 200}, {210, 70}, {200, 200}, {0, 200}}},
          {{{60, 60}, {100, 60}, {100, 80}, {60, 80}}}},
         7 + 4,
         300.0 * 200 - 0.5 * 20 * 130 - 40.0 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FloorMesh mesh = engine::BuildFloorMesh(c.floor);
        EXPECT_EQ(CheckMesh(mesh), c.borderEdges);
        EXPECT_NEAR(TotalArea(mesh), c.area, 1e-3);
    }
    // Merged, not left as triangles.
    EXPECT_LT(engine::BuildFloorMesh(LFloorWithPillar()).polygons.size(), 12u);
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

}  // namespace
}  // namespace velmora::testing
