/*
 * Hands an arrived guest to its room.
 */
#include "level/order_command.hpp"

#include "engine/scene/game_object.hpp"

namespace velmora {

OrderCommand::OrderCommand(IOrderRoom& restRoom) : Command("Order"), restRoom(restRoom) {}

void OrderCommand::Execute(engine::GameObject& actorObject) {
    actor = engine::Ref<engine::GameObject>(actorObject);
    if (IOrderRoom* room = restRoom.get()) {
        // Set before DoOrders, so the room has its guest when the order sequence starts.
        room->SetCurrentCustomer(actorObject);
        room->DoOrders();
    }
}

}  // namespace velmora
