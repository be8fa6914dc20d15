/*
 * Turns floor outlines into convex polygons over one vertex list. Corners are welded into shared
 * indices first, because the later steps recognise a common edge by its two indices and not by
 * coordinates. Area edges are then split at other areas' corners, windings are made uniform, each
 * obstacle is assigned to the area around it, and the areas are triangulated. The triangles of all
 * areas go into one list before merging, so a merged polygon may span two areas that touch.
 */
#include "engine/nav/floor_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/nav/polygon_triangulation.hpp"

namespace engine {

namespace {

constexpr double kWeldScale = 1024.0;  // welding grid: 1/1024 world unit
constexpr double kOnEdge = 1.0 / kWeldScale;

class VertexWelder {
public:
    explicit VertexWelder(std::vector<Vec2>& vertices) : vertices_(vertices) {}

    int Add(Vec2 p) {
        const std::pair<long long, long long> key{std::llround(p.x * kWeldScale),
                                                  std::llround(p.y * kWeldScale)};
        auto [it, inserted] = index_.try_emplace(key, static_cast<int>(vertices_.size()));
        if (inserted) {
            vertices_.push_back(p);
        }
        return it->second;
    }

private:
    std::vector<Vec2>& vertices_;
    std::map<std::pair<long long, long long>, int> index_;
};

// Turns an outline into vertex indices without equal neighbours, also across the closing edge: A B
// B C A becomes A B C. SplitEdges divides by the squared edge length and relies on this.
std::vector<int> MakeRing(VertexWelder& welder, const std::vector<Vec2>& outline) {
    std::vector<int> ring;
    for (Vec2 p : outline) {
        const int v = welder.Add(p);
        if (ring.empty() || ring.back() != v) {
            ring.push_back(v);
        }
    }
    while (ring.size() > 1 && ring.front() == ring.back()) {
        ring.pop_back();
    }
    return ring;
}

// Strictly inside by the crossing rule (a point on the outline may count either way).
bool InsideRing(const std::vector<Vec2>& points, const std::vector<int>& ring, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec2 a = points[ring[i]];
        const Vec2 b = points[ring[j]];
        // Only edges with one end above p and the other not above it are counted. That skips
        // horizontal edges, which would divide by zero, and counts a corner level with p once
        // where the outline passes through it.
        if ((a.y > p.y) != (b.y > p.y) &&
            p.x < (b.x - a.x) * (p.y - a.y) / static_cast<double>(b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Inserts into each edge of `ring` every vertex of `candidates` lying on it, so that an area
// touching another along part of an edge shares the same vertices there.
void SplitEdges(const std::vector<Vec2>& points, std::vector<int>& ring,
                const std::vector<int>& candidates) {
    std::vector<int> out;
    out.reserve(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        const int a = ring[i];
        const int b = ring[(i + 1) % ring.size()];
        out.push_back(a);
        const double ax = points[a].x, ay = points[a].y;
        const double dx = points[b].x - ax, dy = points[b].y - ay;
        const double len2 = dx * dx + dy * dy;
        std::vector<std::pair<double, int>> onEdge;
        for (int v : candidates) {
            if (v == a || v == b) {
                continue;
            }
            const double px = points[v].x - ax, py = points[v].y - ay;
            // t is how far along the edge the vertex projects, 0 at a and 1 at b. For the edge
            // (0,0) to (10,0) and the vertex (4,0) it is 40 / 100 = 0.4; the distance left over is
            // 0, so the vertex is inserted.
            const double t = (px * dx + py * dy) / len2;
            if (t <= 0 || t >= 1) {
                continue;
            }
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= kOnEdge * kOnEdge) {
                onEdge.emplace_back(t, v);
            }
        }
        // Ordered by t, so the inserted vertices run from a to b and the outline does not double
        // back.
        std::sort(onEdge.begin(), onEdge.end());
        for (const auto& [t, v] : onEdge) {
            if (out.back() != v) {
                out.push_back(v);
            }
        }
    }
    ring = std::move(out);
}

// Twice the signed area of the triangle a, b, c: positive when the path turns left at b, zero when
// the three are in line. The casts make the subtractions run in double.
double Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Expects counter-clockwise order. The small negative tolerance lets corners in line pass, which
// SplitEdges produces. A repeated vertex is refused: merging two polygons across one edge when
// they share two consecutive ones would list a corner twice.
bool IsConvex(const std::vector<Vec2>& points, const std::vector<int>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        if (Cross(points[poly[(i + n - 1) % n]], points[poly[i]], points[poly[(i + 1) % n]]) <
            -1e-9) {
            return false;
        }
        for (size_t j = i + 1; j < n; ++j) {
            if (poly[i] == poly[j]) {
                return false;
            }
        }
    }
    return true;
}

// Greedy merge of neighbouring convex polygons, longest shared edge first (fewer, rounder
// polygons give the path search less to walk and straighter corridors).
void MergeConvex(const std::vector<Vec2>& points, std::vector<std::vector<int>>& polys) {
    std::map<std::pair<int, int>, size_t> owner;  // directed edge -> polygon
    while (true) {
        // Rebuilt on each pass, since the erase below shifts the polygon indices stored here.
        owner.clear();
        for (size_t p = 0; p < polys.size(); ++p) {
            for (size_t k = 0; k < polys[p].size(); ++k) {
                owner[{polys[p][k], polys[p][(k + 1) % polys[p].size()]}] = p;
            }
        }
        double bestScore = -1;
        size_t bestI = 0, bestJ = 0;
        std::vector<int> bestMerged;
        for (size_t i = 0; i < polys.size(); ++i) {
            const auto& pi = polys[i];
            for (size_t ei = 0; ei < pi.size(); ++ei) {
                const int a = pi[ei];
                const int b = pi[(ei + 1) % pi.size()];
                // Both polygons run counter-clockwise, so the neighbour holds the shared edge as b
                // to a. Skipping owners up to i looks at a pair from its lower index only, which
                // also keeps bestJ above bestI.
                auto across = owner.find({b, a});
                if (across == owner.end() || across->second <= i) {
                    continue;
                }
                const size_t j = across->second;
                const auto& pj = polys[j];
                // The two shared corners are counted in both polygons: two quads give 4 + 4 - 2 =
                // 6, just allowed, while a quad and a pentagon give 7.
                if (pi.size() + pj.size() - 2 > static_cast<size_t>(kMaxNavPolygonVertices)) {
                    continue;
                }
                const Vec2 d = points[b] - points[a];
                const double score =
                    static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y;
                if (score <= bestScore) {
                    continue;
                }
                const size_t ej =
                    static_cast<size_t>(std::find(pj.begin(), pj.end(), b) - pj.begin());
                // Takes all of pi starting at b and ending at a, then pj without its leading b and
                // a. For pi = 0 1 2 and pj = 0 2 3 the shared edge is a = 2, b = 0, and the result
                // is 0 1 2 3, still counter-clockwise.
                std::vector<int> merged;
                for (size_t k = 0; k < pi.size(); ++k) {
                    merged.push_back(pi[(ei + 1 + k) % pi.size()]);
                }
                for (size_t k = 2; k < pj.size(); ++k) {
                    merged.push_back(pj[(ej + k) % pj.size()]);
                }
                if (IsConvex(points, merged)) {
                    bestScore = score;
                    bestI = i;
                    bestJ = j;
                    bestMerged = std::move(merged);
                }
            }
        }
        // Scores are squared lengths, so a negative one means no pair could be merged. Otherwise a
        // pass removes one polygon, so the loop ends.
        if (bestScore < 0) {
            return;
        }
        polys[bestI] = std::move(bestMerged);
        // bestJ is greater than bestI, so this does not move the polygon just stored.
        polys.erase(polys.begin() + static_cast<long>(bestJ));
    }
}

}  // namespace

FloorMesh BuildFloorMesh(const NavFloor& floor) {
    FloorMesh mesh;
    VertexWelder welder(mesh.vertices);
    std::vector<std::vector<int>> areas;
    std::vector<std::vector<int>> obstacles;
    for (const auto& outline : floor.walkable) {
        std::vector<int> ring = MakeRing(welder, outline);
        // Outlines that weld down to fewer than three corners or to no area are dropped; their
        // vertices stay in the list, so indices already given out remain valid.
        if (ring.size() >= 3 && SignedArea2(mesh.vertices, ring) != 0) {
            areas.push_back(std::move(ring));
        }
    }
    for (const auto& outline : floor.obstacles) {
        std::vector<int> ring = MakeRing(welder, outline);
        if (ring.size() >= 3 && SignedArea2(mesh.vertices, ring) != 0) {
            obstacles.push_back(std::move(ring));
        }
    }

    // Corners of all areas are gathered before any edge is split, so both sides of a shared
    // stretch receive the same vertices.
    std::vector<int> areaVertices;
    for (const auto& ring : areas) {
        areaVertices.insert(areaVertices.end(), ring.begin(), ring.end());
    }
    std::sort(areaVertices.begin(), areaVertices.end());
    areaVertices.erase(std::unique(areaVertices.begin(), areaVertices.end()), areaVertices.end());
    for (auto& ring : areas) {
        SplitEdges(mesh.vertices, ring, areaVertices);
        if (SignedArea2(mesh.vertices, ring) < 0) {
            std::reverse(ring.begin(), ring.end());
        }
    }

    std::vector<std::vector<std::vector<int>>> holes(areas.size());
    for (auto& ring : obstacles) {
        if (SignedArea2(mesh.vertices, ring) > 0) {
            std::reverse(ring.begin(), ring.end());
        }
        // areas.size() stands for "no owner yet". The first area that contains all corners of the
        // obstacle takes it.
        size_t owner = areas.size();
        for (size_t a = 0; a < areas.size() && owner == areas.size(); ++a) {
            const bool all = std::all_of(ring.begin(), ring.end(), [&](int v) {
                return InsideRing(mesh.vertices, areas[a], mesh.vertices[v]);
            });
            if (all) {
                owner = a;
            }
        }
        if (owner == areas.size()) {
            throw std::invalid_argument("an obstacle does not lie inside one walkable area");
        }
        holes[owner].push_back(std::move(ring));
    }

    for (size_t a = 0; a < areas.size(); ++a) {
        for (const auto& t : TriangulatePolygon(mesh.vertices, areas[a], holes[a])) {
            mesh.polygons.push_back({t[0], t[1], t[2]});
        }
    }
    MergeConvex(mesh.vertices, mesh.polygons);
    return mesh;
}

}  // namespace engine
