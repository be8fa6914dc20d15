#pragma once

namespace velmora {

struct Message;

// Anything that receives messages from the bus. A subscriber that is also a scene object is skipped
// once destroyed, but should still unsubscribe when it is disabled.
class IMessageHandle {
public:
    virtual ~IMessageHandle() = default;
    virtual void Handle(const Message& message) = 0;
};

}  // namespace velmora
