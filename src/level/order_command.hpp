#pragma once

#include "level/command.hpp"
#include "level/i_order_room.hpp"
#include "level/role_ref.hpp"

namespace velmora {

// A guest that has reached its room is handed to it: the room takes it as its current guest and
// starts its order sequence. Complete at once; a room that is gone is skipped.
class OrderCommand : public Command {
public:
    explicit OrderCommand(IOrderRoom& restRoom);

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override { return true; }

    RoleRef<IOrderRoom> restRoom;
    engine::Ref<engine::GameObject> actor;
};

}  // namespace velmora
