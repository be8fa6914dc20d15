#pragma once

#include "level/command.hpp"
#include "level/i_waiting_character.hpp"
#include "level/role_ref.hpp"

namespace velmora {

// A guest stands until another party (the taxi, say) sets its conditionWait. Building the command
// clears the flag, so a flag left over from an earlier wait never ends this one. Complete when
// the flag is set, or when the guest is gone.
class WaitConditionCommand : public Command {
public:
    explicit WaitConditionCommand(IWaitingCharacter& customerController);

    void Execute(engine::GameObject&) override {}
    bool IsCompleted() override;

    RoleRef<IWaitingCharacter> customerController;
};

}  // namespace velmora
