/*
 * Routes UI clicks and TapTarget selections into one handler, which destroys the object once the
 * guard time has passed.
 */
#include "core/widgets/tap_to_destroy.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/tap_target.hpp"

namespace velmora {

void TapToDestroy::Start() {
    started_ = true;
    startedAt_ = time().realtimeSinceStartup();
    if (auto* tap = gameObject().GetComponent<engine::TapTarget>()) {
        tapped_ = tap->onSelect.AddListener([this] { Tapped(); });
    }
}

void TapToDestroy::OnPointerClick(const engine::PointerEvent&) {
    Tapped();
}

void TapToDestroy::Tapped() {
    // startedAt_ is 0 until Start runs, so time alone could let an earlier tap through.
    if (started_ && time().realtimeSinceStartup() - startedAt_ > kGuardSeconds) {
        engine().Destroy(&gameObject());
    }
}

}  // namespace velmora
