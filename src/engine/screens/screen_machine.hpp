#pragma once

#include <string>

#include "engine/event/signal.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class GameObject;

// A state machine of screens: each child object is a state named after it. Exactly one state is
// active at a time; switching deactivates the old state (its OnDisable runs) and then activates the
// new one. When the machine wakes, its first child (or the child named initialState) becomes the
// active state and every other child is deactivated.
class ScreenMachine : public Component {
public:
    std::string initialState;
    // Raised after a switch with the new state's name.
    Signal<const std::string&> onStateChanged;

    // Returns false (and logs) when there is no such state; switching to the current state does
    // nothing.
    bool SwitchState(const std::string& name);
    bool SwitchState(int index);
    GameObject* currentState() const;
    // "" before the machine has a state.
    std::string currentStateName() const;
    int currentIndex() const;
    int stateCount() const;

protected:
    void Awake() override;

private:
    void Show(GameObject& state);
    Ref<GameObject> current_;
};

}  // namespace engine
