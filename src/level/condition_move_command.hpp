#pragma once

#include <cstdint>

#include "engine/math/vec.hpp"
#include "level/command.hpp"

namespace engine {
class NavAgent;
}

namespace velmora {

// A clerk's walk to a station that first asks the station whether the job still makes sense
// (`precheckDelegate(payLoad)`). When the answer is no, the clerk stays where it is and the
// command completes at its next poll; otherwise it walks as a MoveCommand does (without a start
// callback). Without a precheck there is nothing to refuse, and the walk goes ahead.
class ConditionMoveCommand : public Command {
public:
    ConditionMoveCommand(engine::Vec3 target, PrecheckDelegate precheckDelegate,
                         std::int32_t payLoad, engine::Ref<CommandIndexTag> tag = {});

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override;

    engine::Vec3 target;
    engine::Ref<engine::GameObject> actor;
    PrecheckDelegate precheckDelegate;
    std::int32_t payLoad = 0;
    bool canProcess = false;
    engine::Ref<engine::NavAgent> navAgent;
};

}  // namespace velmora
