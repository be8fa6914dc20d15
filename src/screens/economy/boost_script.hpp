#pragma once

#include <string>
#include <vector>

#include "core/i_message_handle.hpp"
#include "data/boost_type.hpp"
#include "engine/event/connection.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

// One boost toggle of the pre-level panel or of the pause screen. Children: "Count" (the owned
// quantity, "x3"), "Unlocked" (the look of an available boost), "Selected" (the chosen mark).
// A tap on a locked kind shows when it unlocks; on an owned kind it selects or deselects it for
// the level (LevelDataController::boosts); on an unowned kind it opens the boost shop panel.
// On the pause screen a boost that was already chosen when the screen opened cannot be changed.
class BoostScript : public engine::Component, public IMessageHandle {
public:
    BoostType type = BoostType::MoveSpeed;
    bool inPause = false;   // lives on the pause screen
    bool isLocked = false;  // chosen for the level before the button appeared (pause: fixed)

    void OnClick();
    void SetDisplayState();
    void Handle(const Message& message) override;

    bool isSelected() const;
    bool isUnlocked() const;
    // The last message shown by a tap (unlock hint or the boost's description), for tests.
    const std::string& shownMessage() const { return shownMessage_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection subscription_;
    std::string shownMessage_;
};

// The row of toggles for every ownable boost kind, with the pause screen's confirmation:
// boosts chosen while paused take effect at once (the multipliers read the chosen list live) but
// are only paid for on Continue (Lock); leaving by Close or Quit drops them (Unlock).
class BoostToggles : public engine::Component {
public:
    std::vector<engine::Ref<BoostScript>> toggles;

    // Continue: consumes one of every chosen kind not yet locked, locks it, saves.
    void Lock();
    // Close or quit: removes every chosen kind that is not locked from the level's choice.
    void Unlock();
    BoostScript* Toggle(BoostType type) const;
};

// Builds the toggles under `parent` (a UI element) as a horizontal row named "BoostToggles", one
// "Boost_<id>" child per ownable kind in id order. For the pause screen pass inPause = true and
// call Lock() from its Continue and Unlock() from its Close and Quit before leaving the screen.
BoostToggles& BuildBoostToggles(engine::GameObject& parent, bool inPause);

}  // namespace velmora
