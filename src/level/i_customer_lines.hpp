#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

// The reception's check-in and check-out lines (the guest spawner). MoveToQueueCommand registers
// its guest as it sets off; the lines decide which one by the guest's state.
class ICustomerLines {
public:
    virtual ~ICustomerLines() = default;

    virtual void AddCustomerToQueue(engine::GameObject& guest) = 0;
};

}  // namespace velmora
