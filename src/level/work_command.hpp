#pragma once

#include "level/command.hpp"
#include "level/i_work_station.hpp"
#include "level/role_ref.hpp"

namespace velmora {

// The clerk works at a station it has reached. Complete when the station reports its work step
// done, or when the station is gone.
class WorkCommand : public Command {
public:
    explicit WorkCommand(IWorkStation& machine);
    WorkCommand(IWorkStation& machine, engine::Ref<engine::GameObject> actor);

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override;

    RoleRef<IWorkStation> machine;
    engine::Ref<engine::GameObject> actor;
};

}  // namespace velmora
