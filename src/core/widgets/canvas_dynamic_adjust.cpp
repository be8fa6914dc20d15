/*
 * Sets a canvas's width/height match from the screen size once, in Start; later size changes are
 * not followed here.
 */
#include "core/widgets/canvas_dynamic_adjust.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"

namespace velmora {

float CanvasDynamicAdjust::MatchFor(float width, float height) {
    if (height <= 0) {
        return 0;
    }
    // A 16:9 screen gives (1.7778 − 1.3333) / 0.7777778 ≈ 0.57; anything narrower than 4:3,
    // portrait included, clamps to 0.
    return std::clamp((width / height - 4.0f / 3.0f) / 0.7777778f, 0.0f, 1.0f);
}

void CanvasDynamicAdjust::Start() {
    engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) {
        return;
    }
    const engine::Screen& screen = engine().system<engine::Screen>();
    canvas->matchWidthOrHeight =
        MatchFor(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

}  // namespace velmora
