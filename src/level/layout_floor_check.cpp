#include "level/layout_floor_check.hpp"

#include <algorithm>
#include <cstddef>

#include "level/layout_geometry.hpp"

namespace velmora {

namespace {

namespace geo = layout_geometry;
using engine::Vec2;

bool EdgesMeet(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        for (std::size_t j = 0; j + 1 < b.size(); ++j) {
            if (geo::SegmentsMeet(a[i], a[i + 1], b[j], b[j + 1])) {
                return true;
            }
        }
    }
    return false;
}

bool AnyCornerInside(const std::vector<Vec2>& corners, const std::vector<Vec2>& outline) {
    return std::any_of(corners.begin(), corners.end(),
                       [&](Vec2 p) { return geo::Locate(p, outline) == geo::Place::Inside; });
}

}  // namespace

LayoutFloorCheck::LayoutFloorCheck(const LevelLayout& layout, LayoutProblems& problems)
    : problems_(problems) {
    if (layout.floorAreas.empty()) {
        problems_.Bad("/floor/areas", "no walkable area");
    }
    for (std::size_t i = 0; i < layout.floorAreas.size(); ++i) {
        const auto& points = layout.floorAreas[i].points;
        const std::string field = LayoutProblems::Field("floor/areas", i) + "/outline";
        if (!Outline(field, points, true)) {
            continue;
        }
        for (const std::vector<Vec2>* other : areas_) {
            if (AnyCornerInside(points, *other) || AnyCornerInside(*other, points)) {
                problems_.Bad(field, "overlaps another walkable area");
            }
        }
        areas_.push_back(&points);
    }
    for (std::size_t i = 0; i < layout.obstacles.size(); ++i) {
        const auto& points = layout.obstacles[i].points;
        const std::string field = LayoutProblems::Field("floor/obstacles", i) + "/outline";
        if (!Outline(field, points, false)) {
            continue;
        }
        const bool inside = std::any_of(areas_.begin(), areas_.end(), [&](const auto* area) {
            return !EdgesMeet(points, *area) &&
                   std::all_of(points.begin(), points.end(),
                               [&](Vec2 p) { return geo::Locate(p, *area) == geo::Place::Inside; });
        });
        if (!inside) {
            problems_.Bad(field, "not strictly inside one walkable area");
            continue;
        }
        obstacles_.push_back(&points);
    }
}

bool LayoutFloorCheck::Outline(const std::string& field, const std::vector<Vec2>& points,
                               bool isArea) {
    if (!geo::IsClosed(points)) {
        problems_.Bad(field, "not closed: at least three corners, then the first point again");
        return false;
    }
    if (!geo::IsSimple(points)) {
        problems_.Bad(field, "crosses or touches itself");
        return false;
    }
    const double area = geo::SignedArea2(points);
    if (isArea && !(area > 0)) {
        problems_.Bad(field, "wound counter-clockwise on screen; walkable areas run clockwise");
        return false;
    }
    if (!isArea && !(area < 0)) {
        problems_.Bad(field, "wound clockwise on screen; obstacles run counter-clockwise");
        return false;
    }
    return true;
}

bool LayoutFloorCheck::OnFloor(Vec2 p) const {
    const bool onArea = std::any_of(areas_.begin(), areas_.end(), [&](const auto* area) {
        return geo::Locate(p, *area) != geo::Place::Outside;
    });
    return onArea && std::none_of(obstacles_.begin(), obstacles_.end(), [&](const auto* o) {
               return geo::Locate(p, *o) == geo::Place::Inside;
           });
}

void LayoutFloorCheck::Point(const std::string& field, Vec2 p) const {
    if (!OnFloor(p)) {
        problems_.Bad(field, LayoutProblems::Show(p) + " is off the walkable floor");
    }
}

}  // namespace velmora
