#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

// The station a guest visits after its orders, before the check-out line. The guest spawner finds
// it among the scene's stations.
class IAfterOrderMachine {
public:
    virtual ~IAfterOrderMachine() = default;

    virtual void TakeCustomer(engine::GameObject& guest) = 0;
};

}  // namespace velmora
