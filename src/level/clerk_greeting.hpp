#pragma once

#include "engine/math/vec.hpp"

namespace velmora {

// The reception clerk as the guest spawner sees it: it greets guests who reach the head of a line,
// check in or check out, but only while free and standing at the desk.
class IReceptionClerk {
public:
    virtual ~IReceptionClerk() = default;

    virtual bool CanTakeCommand() const = 0;
    virtual engine::Vec3 Position() const = 0;
    // Stops what it does and plays its greeting, mirrored when `isFlip`.
    virtual void Greet(bool isFlip) = 0;
};

// How far the clerk may stand from its place at the desk and still count as there, design units.
inline constexpr float kClerkAtDeskDistance = 0.2f;

// Greets the guest at `guestPos` when the clerk is free and at `clerkPos` (positions in world
// units, `designUnit` world units to a design unit); true when it did. The greeting is mirrored
// when the clerk stands left of the guest.
bool GreetGuest(IReceptionClerk& clerk, engine::Vec3 clerkPos, engine::Vec3 guestPos,
                float designUnit);

}  // namespace velmora
