#pragma once

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "screens/level/level_screen_states.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

// The announcement that the next hotel has opened. LevelDataController::worldIndex is the hotel
// just completed; the screen names hotel worldIndex + 1. Opened by the arrival sequence through a
// queued placeholder, which it releases when it closes so that the queue moves on (the lobby moves
// to the new hotel only after that).
class NewHotelState : public LevelPanelState {
public:
    static constexpr double kReleaseSeconds = 0.15;  // real time from "Disappear" to the release

    engine::Ref<engine::GameObject> popupHolder;  // set right after the switch; may stay empty
    engine::Ref<engine::Image> hotelImage;
    engine::Ref<engine::Text> description;

    void OnClickNext();
    // The hotel named by the screen as it was last shown.
    int shownHotel() const { return shownHotel_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static engine::Routine Close(engine::Ref<NewHotelState> self);
    int shownHotel_ = 0;
};

// The announcement that the last hotel's requirement is met and more hotels are coming.
class ComingSoonState : public LevelPanelState {
public:
    static constexpr double kReleaseSeconds = 0.25;  // real time from "Disappear" to the release

    engine::Ref<engine::GameObject> popupHolder;  // set right after the switch; may stay empty

    void OnClickOk();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Release();
};

// Fill the "NewHotelState" and "ComingSoonState" nodes from their layouts.
NewHotelState& BuildNewHotelState(engine::GameObject& state);
ComingSoonState& BuildComingSoonState(engine::GameObject& state);

}  // namespace velmora
