/*
 * Moves its object along a curve, flight after flight, from one routine. Start turns away a
 * flyTime that is not positive and finite; Fly converts elapsed game time into an eased fraction,
 * and PointAt converts that into a position. Each flight begins with a jump back to the first
 * point.
 */
#include "core/widgets/bird_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/ease.hpp"

namespace velmora {

engine::Vec3 BirdController::PointAt(float t) const {
    if (path.empty()) {
        return transform().localPosition();
    }
    if (path.size() == 1) {
        return path.front();
    }
    const int segments = static_cast<int>(path.size()) - 1;
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    // With five points and t = 0.6, scaled is 2.4, so i = 2 and u = 0.4. At t = 1 scaled is 4; the
    // cap keeps i at 3 and u becomes 1, which lands on the last point.
    const int i = std::min(static_cast<int>(scaled), segments - 1);
    const float u = scaled - static_cast<float>(i);
    // Neighbours beyond either end repeat the end point, so the first and last segments need no
    // special case.
    auto at = [&](int k) { return path[static_cast<size_t>(std::clamp(k, 0, segments))]; };
    const engine::Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

void BirdController::Start() {
    // A flight of no length would loop without ever waiting for a frame.
    if (!(flyTime > 0) || !std::isfinite(flyTime)) {
        engine::Log::Error("content error: bird '", gameObject().name(), "' has flyTime ", flyTime,
                           " s; it needs a positive time, so it stays where it is");
        return;
    }
    StartRoutine(Fly());
}

engine::Routine BirdController::Fly() {
    if (delay > 0) {
        co_await engine::wait::Seconds(delay);
    }
    // flyTime is read again for each flight: one changed to a non-positive time mid-way ends the
    // flights instead of looping within a frame.
    while (flyTime > 0) {
        double elapsed = 0;
        transform().SetLocalPosition(PointAt(0));
        while (elapsed < flyTime) {
            co_await engine::wait::NextFrame();
            elapsed += time().deltaTime();
            // flyTime may have become zero during the wait; taking 1 avoids the division and
            // leaves the bird at the path's end.
            const float t = flyTime > 0 ? static_cast<float>(elapsed / flyTime) : 1.0f;
            transform().SetLocalPosition(PointAt(engine::Evaluate(engine::Ease::InOutQuad, t)));
        }
    }
}

}  // namespace velmora
