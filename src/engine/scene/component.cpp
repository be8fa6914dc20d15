/*
 * Holds the part of a component that needs the engine and its object: turning it on and off, and
 * starting and stopping routines under its ownership. SetEnabled keeps the update list in step and
 * runs the lifecycle callbacks.
 */
#include "engine/scene/component.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}
Time& Component::time() const {
    return engine_->time();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Under an inactive object only the flag changes; GameObject::PropagateActivation runs the
    // callbacks later.
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        return;
    }
    UpdateList& updates = engine().scenes().updates();
    if (enabled) {
        updates.Add(*this);
    } else {
        updates.MarkStale();
    }
    if (enabled) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Awake may have disabled this component or deactivated its object, so the state is read
        // again before OnEnable.
        if (enabled_ && !enableCalled_ && gameObject_->activeInHierarchy()) {
            enableCalled_ = true;
            OnEnable();
        }
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return engine().routines().Start(std::move(routine), this, false);
}

RoutineId Component::StartAsyncRoutine(Routine routine) {
    return engine().routines().Start(std::move(routine), this, true);
}

void Component::StopRoutine(RoutineId id) {
    engine().routines().Stop(id);
}

void Component::StopAllRoutines() {
    engine().routines().StopOwnedBy(this, false);
}

}  // namespace engine
