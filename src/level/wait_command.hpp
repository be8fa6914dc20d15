#pragma once

#include "level/command.hpp"
#include "level/i_waiting_character.hpp"
#include "level/role_ref.hpp"

namespace velmora {

// A guest waits at `target` with a three-phase patience clock. Complete when the guest's wait is
// done (served, or given up), or when the guest is gone or cannot wait at all.
class WaitCommand : public Command {
public:
    WaitCommand(engine::Ref<engine::GameObject> target, WaitTimes waitTimes);

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override;

    WaitTimes waitTimes{};
    engine::Ref<engine::GameObject> actor;
    engine::Ref<engine::GameObject> target;  // what the guest waits at

private:
    RoleRef<IWaitingCharacter> guest_;
};

}  // namespace velmora
