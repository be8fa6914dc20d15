#pragma once

#include "level/command.hpp"
#include "level/role_ref.hpp"
#include "stations/i_queue_machine.hpp"

namespace velmora {

// A guest that has walked to its place at a queue station joins that station's queue. Complete
// once it has run; a station that is gone by then is skipped.
class AddToQueueCommand : public Command {
public:
    explicit AddToQueueCommand(IQueueMachine& queueMachine);

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override { return isCompleted; }

    RoleRef<IQueueMachine> queueMachine;
    bool isCompleted = false;
};

}  // namespace velmora
