#pragma once

#include "engine/scene/component.hpp"

namespace velmora {

// Sits at the end of a tutorial's scripted object: each time its object becomes active it
// publishes OnCompleteTutorial and switches the object off again, so it fires once per activation.
class TutorialCompleteNotification : public engine::Component {
protected:
    void OnEnable() override;
};

}  // namespace velmora
