#include "engine/ui/world_view.hpp"

#include "engine/engine.hpp"
#include "engine/ui/screen.hpp"

namespace engine {

namespace {
constexpr float kViewHeight = 720;
}

float WorldView::pixelsPerUnit() const {
    return static_cast<float>(engine_.system<Screen>().height()) / kViewHeight;
}

Vec2 WorldView::WorldToScreen(Vec2 world) const {
    const Screen& screen = engine_.system<Screen>();
    const Vec2 mid{screen.width() / 2.0f, screen.height() / 2.0f};
    return mid + (world - center) * pixelsPerUnit();
}

Vec2 WorldView::ScreenToWorld(Vec2 screenPoint) const {
    const Screen& screen = engine_.system<Screen>();
    const Vec2 mid{screen.width() / 2.0f, screen.height() / 2.0f};
    return center + (screenPoint - mid) * (1.0f / pixelsPerUnit());
}

}  // namespace engine
