#pragma once

#include "engine/math/vec.hpp"

namespace engine {

// How a canvas laid out for a reference resolution is scaled to the real screen: the scale factor
// is the geometric blend of the width ratio and the height ratio, weighted by `match`
// (0: follow the width, 1: follow the height).
class CanvasScaler {
public:
    static float ScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float match);
};

}  // namespace engine
