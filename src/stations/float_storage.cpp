/*
 * Hands each served guest the item it paid for, hung on the guest so that it moves along, and then
 * queues the commands that walk the guest away and remove it.
 */
#include "stations/float_storage.hpp"

#include <memory>

#include "level/customer_controller.hpp"
#include "level/dispose_command.hpp"
#include "level/food.hpp"
#include "level/food_factory.hpp"
#include "level/move_command.hpp"

namespace velmora {

void FloatStorage::OnServed(CustomerController& guest) {
    if (FoodFactory* foods = FoodFactory::Instance(engine())) {
        if (Food* carried = foods->SpawnFoodById(itemId, guest.gameObject())) {
            // Half a design unit above the guest, just in front of it.
            carried->transform().SetLocalPosition({0, -0.5f * designUnit, -0.01f});
        }
    }
}

void FloatStorage::SendOff(CustomerController& guest) {
    const engine::GameObject* end = disposePos.get();
    // Without a disposePos the walk targets the guest's own position, so the removal queued behind
    // it still gets its turn.
    guest.AddCommand(std::make_unique<MoveCommand>(end ? end->transform().position()
                                                       : guest.transform().position()));
    guest.AddCommand(std::make_unique<DisposeCommand>());
}

}  // namespace velmora
