#pragma once

namespace velmora {

// A station where the clerk works (every machine, room and service point). WorkCommand calls
// Work when the clerk has reached the station and waits until isWorkDone reads true again.
class IWorkStation {
public:
    virtual ~IWorkStation() = default;

    // Starts the clerk's work step; isWorkDone reads false until the step ends.
    virtual void Work() = 0;
    virtual bool isWorkDone() const = 0;
};

}  // namespace velmora
