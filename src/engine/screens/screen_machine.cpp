/*
 * Shows one child of the machine's object at a time by toggling active flags. Awake picks the
 * starting child and SwitchState looks one up by name; both go through Show, which does the
 * toggling. The queries read current_ or the child count. Awake raises no signal, so listeners
 * hear only of switches made through SwitchState.
 */
#include "engine/screens/screen_machine.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

void ScreenMachine::Awake() {
    if (gameObject().childCount() == 0) {
        return;
    }
    GameObject* first = initialState.empty() ? nullptr : gameObject().FindChild(initialState);
    // A match that is not a direct child is refused, because Show deactivates direct children
    // only.
    if (!first || first->parent() != &gameObject()) {
        first = &gameObject().child(0);
    }
    Show(*first);
}

void ScreenMachine::Show(GameObject& state) {
    // Set before any child is touched, so that a nested switch made from an OnDisable overwrites
    // it and the check after the loop can notice.
    current_ = Ref<GameObject>(state);
    for (auto& child : gameObject().Children()) {
        if (GameObject* c = child.get(); c && c != &state) {
            c->SetActive(false);
        }
    }
    // A state's OnDisable may have switched again; only the latest choice is shown.
    if (current_.get() == &state) {
        state.SetActive(true);
    }
}

bool ScreenMachine::SwitchState(const std::string& name) {
    for (auto& child : gameObject().Children()) {
        if (GameObject* c = child.get(); c && c->name() == name) {
            // A current state that was deactivated from elsewhere fails this test, so it is shown
            // again and signalled.
            if (c == current_.get() && c->activeSelf()) {
                return true;
            }
            Show(*c);
            onStateChanged.Invoke(name);
            return true;
        }
    }
    Log::Warn("ScreenMachine '", gameObject().name(), "' has no state '", name, "'");
    return false;
}

bool ScreenMachine::SwitchState(int index) {
    if (index < 0 || index >= stateCount()) {
        Log::Warn("ScreenMachine '", gameObject().name(), "' has no state ", index);
        return false;
    }
    return SwitchState(gameObject().child(static_cast<size_t>(index)).name());
}

GameObject* ScreenMachine::currentState() const {
    return current_.get();
}

std::string ScreenMachine::currentStateName() const {
    const GameObject* c = current_.get();
    return c ? c->name() : std::string();
}

int ScreenMachine::currentIndex() const {
    const GameObject* c = current_.get();
    return c ? c->SiblingIndex() : -1;
}

int ScreenMachine::stateCount() const {
    return static_cast<int>(gameObject().childCount());
}

}  // namespace engine
