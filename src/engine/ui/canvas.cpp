/*
 * Derives a canvas's scale and rectangle from the current screen size on each call, so nothing is
 * cached that a resize could make stale.
 */
#include "engine/ui/canvas.hpp"

#include "engine/engine.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/screen.hpp"

namespace engine {

Vec2 Canvas::screenSize() const {
    const Screen& screen = engine().system<Screen>();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

float Canvas::scaleFactor() const {
    return CanvasScaler::ScaleFactor(screenSize(), referenceResolution, matchWidthOrHeight);
}

Rect Canvas::canvasRect() const {
    const Vec2 screen = screenSize();
    const float scale = scaleFactor();
    // A 1920 × 1080 screen with a 1280 × 720 reference has scale 1.5, giving 1280 × 720 units.
    return {0, 0, screen.x / scale, screen.y / scale};
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
