/*
 * Maps a linear fraction to an eased one with a closed formula per curve; the value depends only
 * on the arguments.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InBack:
            // Dips below zero before rising: at t = 0.5 it gives 0.25 × (1.35 - 1.70), about
            // -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::OutStrong: {
            const float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
    }
    return t;
}

}  // namespace engine
