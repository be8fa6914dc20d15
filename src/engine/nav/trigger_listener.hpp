#pragma once

namespace engine {

class TriggerZone;

// Implemented by components that want to hear when their object (carrying a NavAgent or a
// TriggerBody) enters or leaves a trigger zone. Each enter is followed by exactly one leave while
// both the body and the listener live.
class TriggerListener {
public:
    virtual void OnTriggerEnter(const TriggerZone& zone) { (void)zone; }
    virtual void OnTriggerExit(const TriggerZone& zone) { (void)zone; }

protected:
    ~TriggerListener() = default;
};

}  // namespace engine
