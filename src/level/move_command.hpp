#pragma once

#include <functional>

#include "engine/math/vec.hpp"
#include "level/command.hpp"

namespace engine {
class NavAgent;
}

namespace velmora {

// Walks the character to the walkable point nearest `target` (within kWalkableSearchRadius).
// A target with no walkable point near it leaves the agent's destination as it was, and the move
// then ends where that walk ends. Complete when there is no agent, or when the walk has ended
// (within kArriveDistance of the destination, or at the end of a path that cannot reach it).
class MoveCommand : public Command {
public:
    static constexpr float kArriveDistance = 0.2f;  // world units

    using StartCallback = std::function<void(engine::GameObject& actor)>;

    MoveCommand(engine::Vec3 target, engine::Ref<CommandIndexTag> tag = {});
    // `onStartMoving` runs as the walk starts; it must hold what it uses weakly.
    MoveCommand(engine::Vec3 target, StartCallback onStartMoving);

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override;

    engine::Vec3 target;
    engine::Ref<engine::GameObject> actor;
    StartCallback onStartMoving;
    engine::Ref<engine::NavAgent> navAgent;
};

}  // namespace velmora
