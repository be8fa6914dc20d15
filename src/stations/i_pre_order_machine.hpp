#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

// The station a checked-in guest visits before its room orders. The guest spawner finds it among
// the scene's stations.
class IPreOrderMachine {
public:
    virtual ~IPreOrderMachine() = default;

    virtual void TakeCustomer(engine::GameObject& guest) = 0;
};

}  // namespace velmora
