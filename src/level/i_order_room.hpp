#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

// A guest room that takes a guest in and runs its stay. OrderCommand hands the arriving guest
// over: SetCurrentCustomer first, then DoOrders.
class IOrderRoom {
public:
    virtual ~IOrderRoom() = default;

    virtual void SetCurrentCustomer(engine::GameObject& guest) = 0;
    // Starts the room's order sequence for its current guest.
    virtual void DoOrders() = 0;
};

}  // namespace velmora
