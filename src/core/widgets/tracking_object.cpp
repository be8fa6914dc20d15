/*
 * Places an object relative to its target once, in Start; the class overrides no other callback,
 * so a target that moves later is not followed.
 */
#include "core/widgets/tracking_object.hpp"

#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void TrackingObject::Start() {
    if (!objectForTracking && !objectForTrackingName.empty()) {
        objectForTracking =
            engine::Ref<engine::GameObject>(engine().scenes().Find(objectForTrackingName));
    }
    engine::GameObject* target = objectForTracking.get();
    if (!target) {
        engine::Log::Warn("TrackingObject '", gameObject().name(), "' found no object '",
                          objectForTrackingName, "' to follow");
        return;
    }
    const engine::Vec3 at = target->transform().position();
    // The target's z is ignored: with its own z at 2 and offset.z at 1, this object ends at 3.
    const float depth = transform().position().z;
    transform().SetPosition({at.x + offset.x, at.y + offset.y, depth + offset.z});
}

}  // namespace velmora
