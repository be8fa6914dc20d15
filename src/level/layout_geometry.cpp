#include "level/layout_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmora::layout_geometry {

namespace {

using engine::Vec2;

constexpr double kEpsilon = 1.0 / 1024;

double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    if (length2 > 0) {
        t = ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) /
            length2;
        t = std::clamp(t, 0.0, 1.0);
    }
    const double ex = a.x + t * dx - p.x;
    const double ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool OnSegment(Vec2 p, Vec2 a, Vec2 b) {
    return DistanceToSegment(p, a, b) <= kEpsilon;
}

int Sign(double v) {
    return (v > 0) - (v < 0);
}

}  // namespace

double SignedArea2(const std::vector<Vec2>& outline) {
    double sum = 0;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        sum += static_cast<double>(outline[i].x) * outline[i + 1].y -
               static_cast<double>(outline[i + 1].x) * outline[i].y;
    }
    return sum;
}

bool IsClosed(const std::vector<Vec2>& outline) {
    return outline.size() >= 4 && outline.front() == outline.back();
}

bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const int d1 = Sign(Cross(c, d, a));
    const int d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c));
    const int d4 = Sign(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        return true;
    }
    return OnSegment(a, c, d) || OnSegment(b, c, d) || OnSegment(c, a, b) || OnSegment(d, a, b);
}

bool IsSimple(const std::vector<Vec2>& outline) {
    if (outline.size() < 4) {
        return false;
    }
    const std::size_t edges = outline.size() - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        if (outline[i] == outline[i + 1]) {
            return false;  // a repeated corner: an edge of no length
        }
    }
    for (std::size_t i = 0; i < edges; ++i) {
        for (std::size_t j = i + 1; j < edges; ++j) {
            const Vec2 a = outline[i], b = outline[i + 1];
            const Vec2 c = outline[j], d = outline[j + 1];
            if (j == i + 1) {
                // Neighbours meet at b == c; they must not fold back over each other.
                if (OnSegment(d, a, b) || OnSegment(a, c, d)) {
                    return false;
                }
            } else if (i == 0 && j == edges - 1) {
                // The closing edge meets the first at a == d.
                if (OnSegment(c, a, b) || OnSegment(b, c, d)) {
                    return false;
                }
            } else if (SegmentsMeet(a, b, c, d)) {
                return false;
            }
        }
    }
    return true;
}

Place Locate(Vec2 point, const std::vector<Vec2>& outline) {
    bool inside = false;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[i + 1];
        if (OnSegment(point, a, b)) {
            return Place::Border;
        }
        if ((a.y > point.y) != (b.y > point.y)) {
            const double x = a.x + (static_cast<double>(point.y) - a.y) *
                                       (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (point.x < x) {
                inside = !inside;
            }
        }
    }
    return inside ? Place::Inside : Place::Outside;
}

std::vector<Vec2> OpenRing(const std::vector<Vec2>& outline) {
    std::vector<Vec2> ring = outline;
    if (ring.size() >= 2 && ring.front() == ring.back()) {
        ring.pop_back();
    }
    return ring;
}

}  // namespace velmora::layout_geometry
