#pragma once

#include <array>
#include <string>

#include "screens/level/level_screen_states.hpp"

namespace engine {
class Engine;
}

namespace velmora {

// The panel that says why play stopped, shown for the few seconds before the second-chance
// offer. Its reason: 0-2 the level's condition of that id was broken, 3 the time ran out, 4 every
// guest of the level has been dealt with.
class ViolatePanelState : public LevelScreenState {
public:
    static constexpr int kReasonTimeUp = 3;
    static constexpr int kReasonAllGuests = 4;
    static constexpr int kReasons = 5;
    // The picture of each reason, by reason id.
    static constexpr std::array<const char*, kReasons> kReasonSprites{
        "guest_angry", "trash_bin", "clock_phase_angry", "icon_clock", "icon_served"};

    int reason() const { return reason_; }
    // The reason the level loop's state gives now: every guest done first, then the time, then
    // the broken condition.
    static int ReasonOf(GameController& controller);
    // The localisation key of a reason's text ("violate_panel_<reason>").
    static std::string ReasonKey(int reason);
    // The player-facing text of a reason.
    static std::string ReasonText(engine::Engine& engine, int reason);

protected:
    void OnEnable() override;

private:
    int reason_ = 0;
};

}  // namespace velmora
