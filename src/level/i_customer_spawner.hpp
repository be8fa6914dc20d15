#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace velmora {

class Command;

// What a guest asks of the spawner that made it.
class ICustomerSpawner {
public:
    virtual ~ICustomerSpawner() = default;

    // The guest's wait has started (the spawner reorders its line slots).
    virtual void AddCustomerToWaiting(engine::GameObject& guest) = 0;
    // The guest's place in its line, 0 at the head, -1 when in none.
    virtual int GetQueueIndex(const engine::GameObject& guest) const = 0;
    // The walk to the exit for this guest.
    virtual std::unique_ptr<Command> GetMoveOutCommand(engine::GameObject& guest) = 0;
    // The guest is gone: counted as completed and dropped from every list.
    virtual void DisposeCustomer(engine::GameObject& guest) = 0;
};

}  // namespace velmora
