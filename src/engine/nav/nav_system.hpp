#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/engine_system.hpp"
#include "engine/math/vec.hpp"
#include "engine/nav/floor_mesh.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class Engine;
class NavAgent;

// A planned walk over the floor.
struct NavPath {
    // From the start (placed on the floor) to the end, through every corner where the walk turns.
    // Empty when there is no floor mesh.
    std::vector<Vec2> corners;
    // The destination cannot be reached: the walk ends at the closest reachable point.
    bool partial = false;
};

// The engine's navigation mesh (one floor at a time) and its agents. Each fixed tick, before the
// components' Update, it moves every active and enabled NavAgent along its path by the tick's game
// time, in the order the agents woke; while game time is frozen nobody moves. Game (x, y) is the
// floor's plane. Reached as engine.system<NavSystem>().
class NavSystem : public EngineSystem {
public:
    explicit NavSystem(Engine& engine);
    ~NavSystem() override;

    // Builds the floor's mesh, replacing the one before; agents on their way somewhere plan again
    // from where they stand at their next step. Throws std::invalid_argument for a floor that
    // cannot be cut into polygons (see BuildFloorMesh) and std::runtime_error when the mesh cannot
    // be made (an empty floor, for example); the previous mesh then stays.
    void Build(const NavFloor& floor);
    // Forgets the mesh: agents stop where they are and plan again when a new one is built.
    void Clear();

    bool hasMesh() const { return mesh_ != nullptr; }
    int polygonCount() const;
    // Changes with every Build and Clear, so that an agent can tell its path is stale.
    std::uint64_t meshVersion() const { return version_; }

    // The walkable point nearest `point` over every area, if one lies within `radius` world units.
    std::optional<Vec2> NearestWalkablePoint(Vec2 point, float radius) const;
    // The walkable point nearest `point`, however far (none without a mesh).
    std::optional<Vec2> ClosestWalkablePoint(Vec2 point) const;
    // Plans a walk from `from` to `to`; an unreachable `to` gives a partial path to the closest
    // point that can be reached.
    NavPath FindPath(Vec2 from, Vec2 to) const;

    // Called by NavAgent when it wakes; agents are stepped in this order.
    void AddAgent(NavAgent& agent);

private:
    struct Mesh;

    void Step();

    Engine& engine_;
    int hook_ = 0;
    std::unique_ptr<Mesh> mesh_;
    std::uint64_t version_ = 0;
    std::vector<Ref<NavAgent>> agents_;
};

}  // namespace engine
