#pragma once

#include "engine/math/vec.hpp"

namespace engine {

// An axis-aligned rectangle in screen pixels: origin at the top-left corner of the window, x to the
// right, y downwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
