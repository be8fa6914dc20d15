#pragma once

#include <cstdint>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class Engine;
class GameObject;
class StateHasher;
class Time;
class Transform;

// Behaviour attached to a scene object. Lifecycle: Awake when the object first becomes active in
// the hierarchy; OnEnable / OnDisable as the component becomes active-and-enabled or stops being
// so; Start before its first Update; OnDestroy when it is destroyed (at the end of the frame in
// which Destroy was requested).
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const { return *engine_; }
    Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyRequested() const { return destroyRequested_; }

    // Routines bound to this component: stopped when its object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    // Asynchronous routines: stopped only when this component is destroyed.
    RoutineId StartAsyncRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Adds the state of this component that decides play to a state hash (see
    // engine/automation/state_hash.hpp): values, never pointers or memory layout.
    virtual void HashState(StateHasher&) const {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class UpdateList;

    GameObject* gameObject_ = nullptr;
    Engine* engine_ = nullptr;  // the object's engine, kept here for Update's frequent asks
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    bool inUpdateList_ = false;  // listed (or waiting to be) for updates
    // Whether the component's class has an Update / LateUpdate of its own. Set when it is added
    // (GameObject::AddComponent knows the class); true unless the class plainly inherits the
    // empty ones, so an update walk skips only components it would call for nothing.
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    std::uint64_t updateStamp_ = 0;  // the update walk during which it last became active
};

}  // namespace engine
