/*
 * Hands the actor to its own engine for destruction, keeping no state.
 */
#include "level/dispose_command.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void DisposeCommand::Execute(engine::GameObject& actor) {
    actor.engine().Destroy(&actor);
}

}  // namespace velmora
