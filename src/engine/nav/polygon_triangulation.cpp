/*
 * Triangulates a polygon with holes by merging each hole into the outer ring and then clipping
 * ears until three corners are left. TriangulatePolygon orders the holes from right to left and
 * passes each to BridgeHole, which rewrites the ring with the hole spliced in. The rings hold
 * indices into one shared point list, so a bridge repeats indices and adds no points. The sign
 * tests count on a counter-clockwise outer ring and clockwise holes; input that gives no bridge or
 * no ear ends in std::invalid_argument.
 */
#include "engine/nav/polygon_triangulation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// Coordinates are widened from float before any subtraction or product, so the sign tests on thin
// triangles lose less to rounding.
struct P {
    double x, y;
};

P At(const std::vector<Vec2>& points, int index) {
    return {points[index].x, points[index].y};
}

// Twice the signed area of triangle abc: positive when it turns counter-clockwise.
double Cross(P a, P b, P c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool Same(P a, P b) {
    return a.x == b.x && a.y == b.y;
}

// Inside or on the border of triangle abc, whichever way it turns.
bool InTriangle(P p, P a, P b, P c) {
    const double d1 = Cross(a, b, p);
    const double d2 = Cross(b, c, p);
    const double d3 = Cross(c, a, p);
    // Zero counts as neither sign, which is what puts the border inside. For (0,0), (4,0), (0,4)
    // and p = (2,0) the values are 0, 8 and 8, so p is in.
    const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

// Whether the direction from ring vertex `b` (between `a` and `c`, counter-clockwise ring) towards
// `m` points into the polygon.
bool LocallyInside(P a, P b, P c, P m) {
    const double toNext = (c.x - b.x) * (m.y - b.y) - (c.y - b.y) * (m.x - b.x);
    const double toPrev = (m.x - b.x) * (a.y - b.y) - (m.y - b.y) * (a.x - b.x);
    // At a convex corner the direction must lie left of both edges. At a reflex corner the inside
    // spans more than half a turn, so being left of either one is enough.
    if (Cross(a, b, c) >= 0) {
        return toNext >= 0 && toPrev >= 0;
    }
    return toNext >= 0 || toPrev >= 0;
}

// Joins `hole` (clockwise) to `ring` (counter-clockwise) with a pair of bridge edges from the
// hole's rightmost vertex to a ring vertex it can see, so that the result is one ring again.
void BridgeHole(const std::vector<Vec2>& points, std::vector<int>& ring,
                const std::vector<int>& hole) {
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i) {
        const P p = At(points, hole[i]);
        const P best = At(points, hole[m]);
        if (p.x > best.x || (p.x == best.x && p.y < best.y)) {
            m = i;
        }
    }
    const P hm = At(points, hole[m]);
    const size_t n = ring.size();

    // Cast a ray from the hole's rightmost vertex towards +x and find the nearest ring edge it
    // hits.
    double hitX = std::numeric_limits<double>::infinity();
    // The value n means that no edge has been hit yet.
    size_t candidate = n;
    for (size_t i = 0; i < n; ++i) {
        const P a = At(points, ring[i]);
        const P b = At(points, ring[(i + 1) % n]);
        // A level edge would divide by zero below. It counts only at the ray's own height, and its
        // left end is the candidate.
        if (a.y == b.y) {
            if (a.y == hm.y && std::max(a.x, b.x) >= hm.x) {
                const double x = std::max(hm.x, std::min(a.x, b.x));
                if (x < hitX) {
                    hitX = x;
                    candidate = a.x < b.x ? i : (i + 1) % n;
                }
            }
            continue;
        }
        if ((a.y <= hm.y && hm.y <= b.y) || (b.y <= hm.y && hm.y <= a.y)) {
            // For a ray from (2, 1) and an edge from (6, 0) to (4, 4), x = 6 + 1 * (-2) / 4 = 5.5.
            const double x = a.x + (hm.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= hm.x && x < hitX) {
                hitX = x;
                if (hm.y == a.y) {
                    candidate = i;
                } else if (hm.y == b.y) {
                    candidate = (i + 1) % n;
                } else {
                    // The end with the larger x is never left of the hit point, so it cannot lie
                    // behind the hole's vertex. In the example above that is (6, 0).
                    candidate = a.x > b.x ? i : (i + 1) % n;
                }
            }
        }
    }
    if (candidate == n) {
        throw std::invalid_argument("an obstacle is not inside its walkable area");
    }

    // The edge's end may be hidden behind reflex vertices inside the triangle (hole vertex, hit
    // point, candidate): take the one seen at the smallest angle from the ray instead.
    const P hit{hitX, hm.y};
    const P cand = At(points, ring[candidate]);
    if (!Same(cand, hit)) {
        double bestTan = std::numeric_limits<double>::infinity();
        double bestDist = std::numeric_limits<double>::infinity();
        size_t chosen = candidate;
        for (size_t j = 0; j < n; ++j) {
            const P p = At(points, ring[j]);
            if (p.x < hm.x || !InTriangle(p, hm, hit, cand)) {
                continue;
            }
            // After an earlier bridge the same point can stand in the ring twice. This test keeps
            // the copy whose inside faces the hole, as joining at the other would make the ring
            // cross itself.
            const P prev = At(points, ring[(j + n - 1) % n]);
            const P next = At(points, ring[(j + 1) % n]);
            if (!LocallyInside(prev, p, next, hm)) {
                continue;
            }
            const double dx = p.x - hm.x;
            const double tan =
                dx > 0 ? std::abs(p.y - hm.y) / dx : std::numeric_limits<double>::infinity();
            const double dist = (p.x - hm.x) * (p.x - hm.x) + (p.y - hm.y) * (p.y - hm.y);
            // On equal angles the nearer vertex hides the farther one: seen from (0, 0), (2, 1)
            // and (4, 2) both give 0.5, and (2, 1) wins.
            if (tan < bestTan || (tan == bestTan && dist < bestDist)) {
                bestTan = tan;
                bestDist = dist;
                chosen = j;
            }
        }
        candidate = chosen;
    }

    std::vector<int> joined;
    joined.reserve(n + hole.size() + 2);
    // With ring A B C D, candidate B and hole x y z whose rightmost vertex is y, the result is A B
    // y z x y B C D. Both bridge ends appear twice, which accounts for the 2 extra slots.
    joined.insert(joined.end(), ring.begin(), ring.begin() + static_cast<long>(candidate) + 1);
    for (size_t k = 0; k < hole.size(); ++k) {
        joined.push_back(hole[(m + k) % hole.size()]);
    }
    joined.push_back(hole[m]);
    joined.push_back(ring[candidate]);
    joined.insert(joined.end(), ring.begin() + static_cast<long>(candidate) + 1, ring.end());
    ring = std::move(joined);
}

}  // namespace

// Sums the cross product of each edge's ends. The square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 +
// 1 + 0 = 2; an empty ring gives 0.
double SignedArea2(const std::vector<Vec2>& points, const std::vector<int>& ring) {
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const P a = At(points, ring[i]);
        const P b = At(points, ring[(i + 1) % ring.size()]);
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Vec2>& points,
                                                   const std::vector<int>& outer,
                                                   const std::vector<std::vector<int>>& holes) {
    std::vector<int> ring = outer;
    // Rightmost holes first: each bridge then sees only the outer ring and holes already joined.
    std::vector<const std::vector<int>*> order;
    for (const auto& hole : holes) {
        // Fewer than three corners enclose no area, so such a hole is ignored.
        if (hole.size() >= 3) {
            order.push_back(&hole);
        }
    }
    auto maxX = [&](const std::vector<int>* hole) {
        double x = -std::numeric_limits<double>::infinity();
        for (int i : *hole) {
            x = std::max(x, static_cast<double>(points[i].x));
        }
        return x;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const auto* a, const auto* b) { return maxX(a) > maxX(b); });
    for (const auto* hole : order) {
        BridgeHole(points, ring, *hole);
    }

    std::vector<std::array<int, 3>> triangles;
    const size_t n = ring.size();
    if (n < 3) {
        return triangles;
    }
    // Links between ring positions, so that cutting an ear rewires two entries instead of shifting
    // the ring.
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto isEar = [&](size_t i) {
        const P a = At(points, ring[prev[i]]);
        const P b = At(points, ring[i]);
        const P c = At(points, ring[next[i]]);
        if (Cross(a, b, c) <= 0) {
            return false;
        }
        for (size_t j = next[next[i]]; j != prev[i]; j = next[j]) {
            const P p = At(points, ring[j]);
            // Bridge ends stand in the ring twice. Without this skip, a copy lying on the ear's
            // own corner would count as inside and block the cut.
            if (Same(p, a) || Same(p, b) || Same(p, c)) {
                continue;
            }
            if (InTriangle(p, a, b, c)) {
                return false;
            }
        }
        return true;
    };

    size_t remaining = n;
    size_t i = 0;
    // Counts corners refused since the last cut. With 5 left, the sixth refusal in a row means a
    // full lap found no ear, which a simple ring cannot cause.
    size_t misses = 0;
    triangles.reserve(n - 2);
    while (remaining > 3) {
        if (isEar(i)) {
            triangles.push_back({ring[prev[i]], ring[i], ring[next[i]]});
            // Only the neighbours' links change, so next[i] still leads on from the removed
            // corner.
            next[prev[i]] = next[i];
            prev[next[i]] = prev[i];
            i = next[i];
            --remaining;
            misses = 0;
            continue;
        }
        i = next[i];
        if (++misses > remaining) {
            throw std::invalid_argument("a walkable outline crosses itself or an obstacle");
        }
    }
    const P a = At(points, ring[prev[i]]);
    const P b = At(points, ring[i]);
    const P c = At(points, ring[next[i]]);
    // The last three corners skip isEar, so a flat remainder is dropped here instead of becoming
    // an empty triangle.
    if (Cross(a, b, c) > 0) {
        triangles.push_back({ring[prev[i]], ring[i], ring[next[i]]});
    }
    return triangles;
}

}  // namespace engine
