#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,
    OutStrong,  // a sharp start that settles softly (quintic ease-out)
};

// The eased fraction for a linear fraction t in 0..1 (back eases overshoot outside 0..1).
float Evaluate(Ease ease, float t);

}  // namespace engine
