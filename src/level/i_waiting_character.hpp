#pragma once

#include <array>

#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

// Patience of one wait in three phases, in seconds of game time.
using WaitTimes = std::array<float, 3>;

// A character that waits with a patience clock (the guest). WaitCommand and WaitConditionCommand
// drive it through this role; the implementer is a component on the character's object.
class IWaitingCharacter {
public:
    virtual ~IWaitingCharacter() = default;

    // What the character waits at and faces while it waits (may be empty).
    virtual void SetWaitTarget(engine::Ref<engine::GameObject> target) = 0;
    // Starts a wait with these phase lengths.
    virtual void DoWait(const WaitTimes& waitTimes) = 0;
    // The current wait is over: served, or patience ran out and the character has given up.
    virtual bool IsWaitDone() const = 0;

    // Completion flag of a WaitConditionCommand, set by whoever the character waits for.
    virtual bool conditionWait() const = 0;
    virtual void SetConditionWait(bool done) = 0;
};

}  // namespace velmora
