/*
 * Holds a guest by polling its condition flag, which this command clears but never sets.
 */
#include "level/wait_condition_command.hpp"

namespace velmora {

WaitConditionCommand::WaitConditionCommand(IWaitingCharacter& customerController)
    : Command("WaitCondition"), customerController(customerController) {
    // The parameter hides the member of the same name, so this call uses the plain reference.
    customerController.SetConditionWait(false);
}

bool WaitConditionCommand::IsCompleted() {
    const IWaitingCharacter* guest = customerController.get();
    return !guest || guest->conditionWait();
}

}  // namespace velmora
