#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

// The station a guest visits after paying, leaving from there. The guest spawner finds it among the
// scene's stations.
class IAfterCheckOutMachine {
public:
    virtual ~IAfterCheckOutMachine() = default;

    virtual void TakeCustomer(engine::GameObject& guest) = 0;
};

}  // namespace velmora
