/*
 * Appends the actor to a station's customer queue, and reports completion whether or not the
 * station reference still resolves.
 */
#include "level/add_to_queue_command.hpp"

#include "engine/scene/game_object.hpp"

namespace velmora {

AddToQueueCommand::AddToQueueCommand(IQueueMachine& queueMachine)
    : Command(""), queueMachine(queueMachine) {}

void AddToQueueCommand::Execute(engine::GameObject& actor) {
    if (IQueueMachine* station = queueMachine.get()) {
        station->QueueCustomers().emplace_back(actor);
    }
    isCompleted = true;
}

}  // namespace velmora
