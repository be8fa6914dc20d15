/*
 * Starts a station's work once and then polls it, through a weak reference that lets both steps
 * cope with a station that is gone.
 */
#include "level/work_command.hpp"

#include "engine/scene/game_object.hpp"

namespace velmora {

WorkCommand::WorkCommand(IWorkStation& machine) : Command("Work"), machine(machine) {}

WorkCommand::WorkCommand(IWorkStation& machine, engine::Ref<engine::GameObject> actor)
    : Command("Work"), machine(machine), actor(actor) {}

void WorkCommand::Execute(engine::GameObject& actorObject) {
    // An actor given at construction is kept; otherwise the executing object is recorded.
    if (!actor) {
        actor = engine::Ref<engine::GameObject>(actorObject);
    }
    if (IWorkStation* station = machine.get()) {
        station->Work();
    }
}

bool WorkCommand::IsCompleted() {
    const IWorkStation* station = machine.get();
    return !station || station->isWorkDone();
}

}  // namespace velmora
