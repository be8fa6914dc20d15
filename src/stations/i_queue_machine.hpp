#pragma once

#include <vector>

#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

// A station with a guest queue of its own. A guest's AddToQueueCommand appends the guest to
// QueueCustomers once it has walked to its place; the station serves the list in order and drops
// guests that are gone.
class IQueueMachine {
public:
    virtual ~IQueueMachine() = default;

    // The guests that reached their places, in order of arrival.
    virtual std::vector<engine::Ref<engine::GameObject>>& QueueCustomers() = 0;
};

}  // namespace velmora
