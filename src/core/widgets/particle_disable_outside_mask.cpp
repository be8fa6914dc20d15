/*
 * Compares the effect's screen position with a viewport rectangle each frame and toggles the
 * effect to match. The rectangle is read once in Start, so a viewport that moves or resizes later
 * is still tested at its old place.
 */
#include "core/widgets/particle_disable_outside_mask.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/world_view.hpp"

namespace velmora {

void ParticleDisableOutsideMask::Start() {
    if (engine::RectTransform* view = viewPort.get()) {
        corners_ = view->ScreenRect();
        ready_ = true;
    }
}

namespace {

engine::Vec2 ScreenPositionOf(const engine::GameObject& particle, engine::Engine& engine) {
    if (const auto* rect = particle.GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rect->ScreenRect();
        // The pivot point in screen units: x 100, width 40 and pivot 0.5 give 120.
        return {r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y};
    }
    return engine.system<engine::WorldView>().WorldToScreen(particle.transform().position().xy());
}

}  // namespace

engine::Vec2 ParticleDisableOutsideMask::ParticleScreenPosition() const {
    // Dereferences particle unchecked; Update tests it first.
    return ScreenPositionOf(*particle, engine());
}

void ParticleDisableOutsideMask::Update() {
    engine::GameObject* p = particle.get();
    if (!ready_ || !p) {
        return;
    }
    const engine::Vec2 at = ParticleScreenPosition();
    const bool inside =
        at.x > corners_.x && at.x < corners_.xMax() && at.y > corners_.y && at.y < corners_.yMax();
    // Switches the object only when the state changes, not on each frame.
    if (p->activeSelf() != inside) {
        p->SetActive(inside);
    }
}

}  // namespace velmora
