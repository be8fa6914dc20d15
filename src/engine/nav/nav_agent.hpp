#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class NavSystem;

// Walks its object over the floor mesh towards a destination, at a steady speed, turning at the
// path's corners. The NavSystem moves it each tick before Update, by the tick's game time (held
// while game time is frozen); a disabled agent or one on an inactive object stays put. Agents
// pass through one another. The agent's position is its object's world x, y; z is left alone.
// An agent also counts as a body for trigger zones.
class NavAgent : public Component {
public:
    float speed = 100;           // world units per second
    float stoppingDistance = 0;  // world units short of the path's end where the walk stops

    // Walks to `destination`. The path is planned at once when a floor mesh exists, else as soon
    // as one is built; an agent standing off the floor is first put on its nearest point. Setting
    // the destination it already has does not plan again.
    void SetDestination(Vec2 destination);
    // Stops and forgets the destination.
    void ResetPath();
    // Puts the agent on the walkable point nearest `position` at once, without walking; a
    // destination is kept and planned again from there. Without a floor mesh the agent is placed
    // at `position` as given and this returns false.
    bool Warp(Vec2 position);

    bool hasDestination() const { return hasDestination_; }
    Vec2 destination() const { return destination_; }
    // Reached the end of its path (the destination, or the closest reachable point when the
    // destination is out of reach), within the stopping distance.
    bool arrived() const { return hasDestination_ && arrived_; }
    // The destination cannot be reached: the path ends at the closest reachable point.
    bool pathPartial() const { return partial_; }
    // Units per second along the path while walking; zero when standing.
    Vec2 velocity() const { return velocity_; }
    // The next corner of the path, where the agent is heading now (its own position when it has
    // no path).
    Vec2 steeringTarget() const;
    // World units left along the path to its end.
    float remainingDistance() const { return remaining_; }
    // The corners still ahead; the last is the path's end.
    std::vector<Vec2> cornersAhead() const;
    // How many paths this agent has planned (for diagnostics).
    int pathsPlanned() const { return plans_; }
    Vec2 position() const;

    void HashState(StateHasher& hasher) const override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    friend class NavSystem;

    void Advance(NavSystem& system, double seconds);
    void Plan(NavSystem& system);
    void Place(Vec2 p);
    void UpdateRemaining(Vec2 from);

    Vec2 destination_{};
    Vec2 velocity_{};
    Vec2 lastPosition_{};  // where the agent last put its object, to notice moves by others
    std::vector<Vec2> corners_;
    size_t next_ = 0;  // index in corners_ of the corner being walked to
    float remaining_ = 0;
    std::uint64_t meshVersion_ = 0;
    int plans_ = 0;
    bool hasDestination_ = false;
    bool needsPlan_ = false;
    bool arrived_ = false;
    bool partial_ = false;
};

}  // namespace engine
