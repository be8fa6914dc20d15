#include "engine/ui/world_view.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/ui/screen.hpp"

namespace engine {

namespace {
constexpr float kViewWidth = 1280;
constexpr float kViewHeight = 720;
}  // namespace

float WorldView::pixelsPerUnit() const {
    const Screen& screen = engine_.system<Screen>();
    // The whole reference view stays on screen: its height on wide screens, its width on narrow
    // (portrait) ones.
    return std::min(static_cast<float>(screen.height()) / kViewHeight,
                    static_cast<float>(screen.width()) / kViewWidth);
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
