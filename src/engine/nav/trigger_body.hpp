#pragma once

#include "engine/scene/component.hpp"

namespace engine {

// Makes its object a body that trigger zones test (at the object's world x, y), for objects that
// move by other means than a NavAgent.
class TriggerBody : public Component {
protected:
    void Awake() override;
};

}  // namespace engine
