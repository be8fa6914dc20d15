/*
 * Runs a list of callbacks in place of real work, either at once when the clerk already stands
 * here or after a queued walk.
 */
#include "stations/virtual_machine.hpp"

#include <cmath>

#include "level/assistant_character.hpp"
#include "level/move_command.hpp"
#include "level/work_command.hpp"

namespace velmora {

void VirtualMachine::OnEnable() {
    MachineBase::OnEnable();
    workDone = true;
}

std::vector<VekMessageType> VirtualMachine::Subscriptions() const {
    return {VekMessageType::OnGameStart, VekMessageType::OnGameEnd};
}

void VirtualMachine::OnSelect() {
    AssistantCharacter* clerk = character.get();
    if (!isPlaying || !clerk) {
        return;
    }
    // Depth is dropped, so a difference in z alone cannot make the clerk count as away.
    const engine::Vec2 gap = (clerk->Position() - TargetPosition()).xy();
    if (std::hypot(gap.x, gap.y) < kAtTargetDistance * designUnit) {
        InvokeWorkEvent();  // already there: no walk, no task
        return;
    }
    // Tested only for the walk, so a full task queue does not block the immediate case above.
    if (!clerk->CanAddCommand()) {
        return;
    }
    clerk->AddCommand(std::make_unique<MoveCommand>(TargetPosition(), indexTag));
    clerk->AddCommand(std::make_unique<WorkCommand>(*this));
}

void VirtualMachine::Work() {
    // False while the actions run, so one that reads it sees the work as unfinished.
    workDone = false;
    InvokeWorkEvent();
    workDone = true;
}

void VirtualMachine::InvokeWorkEvent() {
    // A copy: an action may change the list.
    const std::vector<std::function<void()>> actions = workEvent;
    for (const auto& action : actions) {
        if (action) {
            action();
        }
    }
}

}  // namespace velmora
