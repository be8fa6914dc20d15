#pragma once

namespace engine {
class GameObject;
}

namespace velmora {

// The station before the check-in line (it sends the guest on to the line when done). The guest
// spawner finds it among the scene's stations.
class IPreCheckInMachine {
public:
    virtual ~IPreCheckInMachine() = default;

    virtual void TakeCustomer(engine::GameObject& guest) = 0;
};

}  // namespace velmora
