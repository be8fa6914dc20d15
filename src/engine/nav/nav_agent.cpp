/*
 * Plans a path to a destination and walks the object along its corners. SetDestination and Warp
 * plan at once through Plan; Advance, run per tick, plans again first when the floor changed, a
 * plan is still owed or something else moved the object. Place records where the agent put the
 * object, which is how such outside moves are told from its own. The path is corners_ from next_
 * on, and remaining_ must be recomputed whenever either changes.
 */
#include "engine/nav/nav_agent.hpp"

#include <algorithm>

#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/nav/trigger_system.hpp"

namespace engine {

namespace {

constexpr float kSamePoint = 1e-4f;      // world units: closer than this is the same destination
constexpr float kMovedByOthers = 1e-3f;  // world units the object may drift before a re-plan

}  // namespace

void NavAgent::Awake() {
    engine().system<NavSystem>().AddAgent(*this);
    engine().system<TriggerSystem>().AddBody(*this);
    lastPosition_ = position();
}

// Only the velocity is cleared; the path stays, so the walk can go on once the agent is enabled
// again.
void NavAgent::OnDisable() {
    velocity_ = {};
}

Vec2 NavAgent::position() const {
    return transform().position().xy();
}

Vec2 NavAgent::steeringTarget() const {
    return next_ < corners_.size() ? corners_[next_] : position();
}

std::vector<Vec2> NavAgent::cornersAhead() const {
    if (next_ >= corners_.size()) {
        return {};
    }
    return {corners_.begin() + static_cast<long>(next_), corners_.end()};
}

void NavAgent::HashState(StateHasher& hasher) const {
    // The walk's settings and where it stands; the corners ahead follow from the floor and these.
    hasher.Reals(speed, stoppingDistance);
    hasher.Word((hasDestination_ ? 1u : 0u) | (arrived_ ? 2u : 0u) | (partial_ ? 4u : 0u) |
                (needsPlan_ ? 8u : 0u));
    // ResetPath leaves the old destination_ in place, so it is hashed only while it counts.
    if (hasDestination_) {
        hasher.Vector(destination_).Vector(steeringTarget()).Real(remaining_);
    }
}

void NavAgent::SetDestination(Vec2 destination) {
    NavSystem& system = engine().system<NavSystem>();
    // The repeat is ignored only while the plan is still good: none owed and made on the current
    // mesh.
    if (hasDestination_ && (destination - destination_).Length() <= kSamePoint && !needsPlan_ &&
        meshVersion_ == system.meshVersion()) {
        return;
    }
    destination_ = destination;
    hasDestination_ = true;
    Plan(system);
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    needsPlan_ = false;
    arrived_ = false;
    partial_ = false;
    corners_.clear();
    next_ = 0;
    remaining_ = 0;
    velocity_ = {};
}

bool NavAgent::Warp(Vec2 to) {
    NavSystem& system = engine().system<NavSystem>();
    velocity_ = {};
    const auto onFloor = system.ClosestWalkablePoint(to);
    Place(onFloor.value_or(to));
    if (hasDestination_) {
        Plan(system);
    }
    return onFloor.has_value();
}

void NavAgent::Place(Vec2 p) {
    const Vec3 world = transform().position();
    transform().SetPosition({p.x, p.y, world.z});
    lastPosition_ = p;
}

void NavAgent::Plan(NavSystem& system) {
    // Noted even when no path is found; needsPlan_ then makes Advance try again on each call.
    meshVersion_ = system.meshVersion();
    arrived_ = false;
    velocity_ = {};
    NavPath path = system.FindPath(position(), destination_);
    if (path.corners.empty()) {
        // No floor yet: plan when one is built.
        needsPlan_ = true;
        corners_.clear();
        next_ = 0;
        remaining_ = 0;
        partial_ = false;
        return;
    }
    ++plans_;
    needsPlan_ = false;
    partial_ = path.partial;
    corners_ = std::move(path.corners);
    // The walk starts on the floor: an agent standing off it steps onto its nearest point.
    if ((corners_.front() - position()).Length() > kMovedByOthers) {
        Place(corners_.front());
    } else {
        // Accepts where the object now stands. Without this, an agent that arrives at once after
        // being moved would look displaced on every tick and plan again each time.
        lastPosition_ = position();
    }
    // The first corner is the starting point, so walking begins towards the second. A path of one
    // corner leaves a remaining distance of 0.
    next_ = 1;
    UpdateRemaining(corners_.front());
    arrived_ = remaining_ <= stoppingDistance;
}

// Sums the legs from the given point through the corners ahead: from (0,0) by (3,4) to (3,10) is 5
// + 6 = 11. With no corners ahead it is 0.
void NavAgent::UpdateRemaining(Vec2 from) {
    float total = 0;
    Vec2 at = from;
    for (size_t i = next_; i < corners_.size(); ++i) {
        total += (corners_[i] - at).Length();
        at = corners_[i];
    }
    remaining_ = total;
}

void NavAgent::Advance(NavSystem& system, double seconds) {
    if (!hasDestination_) {
        return;
    }
    if (needsPlan_ || meshVersion_ != system.meshVersion() ||
        (position() - lastPosition_).Length() > kMovedByOthers) {
        Plan(system);
    }
    if (arrived_ || needsPlan_) {
        velocity_ = {};
        return;
    }
    Vec2 at = position();
    // Capped so that the walk ends at the stopping distance and does not overshoot.
    float travel = std::min(static_cast<float>(speed * seconds), remaining_ - stoppingDistance);
    // One tick may pass several corners. At speed 100 for 0.1 s travel is 10: a first leg of 4 is
    // used up, and the other 6 go into the next leg, so turning costs no time.
    while (travel > 0 && next_ < corners_.size()) {
        const Vec2 leg = corners_[next_] - at;
        const float length = leg.Length();
        if (length <= travel) {
            at = corners_[next_];
            travel -= length;
            ++next_;
        } else {
            at = at + leg * (travel / length);
            travel = 0;
        }
    }
    Place(at);
    UpdateRemaining(at);
    // The small margin absorbs rounding, which could otherwise leave the agent a hair short of
    // arriving.
    if (next_ >= corners_.size() || remaining_ <= stoppingDistance + kSamePoint) {
        arrived_ = true;
        velocity_ = {};
        return;
    }
    const Vec2 heading = corners_[next_] - at;
    const float length = heading.Length();
    velocity_ = length > 0 ? heading * (speed / length) : Vec2{};
}

}  // namespace engine
