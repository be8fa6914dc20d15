#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "screens/level/level_screen_states.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

class LobbyState;
class SelectHotelState;

// One row of the hotel list: the hotel's picture and name, its progress ("7/20" while the
// requirement is not met, then "20/30" out of all its levels) or, while it is closed, what must be
// completed to open it.
class SelectHotelElement : public LevelScreenState {
public:
    static constexpr const char* kBannerOn = "hotel_banner_on";
    static constexpr const char* kBannerOff = "hotel_banner_off";

    std::int32_t hotelId = 0;  // its position among its siblings + 1, taken when it wakes
    engine::Ref<engine::Image> banner, hotelImage;
    engine::Ref<engine::GameObject> selection, eventNoti, mask, levelTextBg;
    engine::Ref<engine::Text> hotelName, levelText;

    // Refreshes the row from the save (each time it is shown).
    void Init();
    void OnClickChangeWorld();
    bool open() const { return open_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool open_ = false;
};

// The hotel list: a row per hotel in id order; choosing an open hotel moves the lobby there behind
// the fog (also the hotel already on show), a closed one does nothing.
class SelectHotelState : public LevelScreenState {
public:
    static constexpr double kTapGuardSeconds = 1;    // real time between accepted choices
    static constexpr double kReturnSeconds = 0.667;  // real time before the bar's display returns

    engine::Ref<LobbyState> lobby;

    // Whether hotel `hotelId` is open: the first, or the previous one met its requirement.
    static bool IsOpen(engine::Engine& engine, std::int32_t hotelId);

    // Returns whether the choice was accepted.
    bool OnClickChangeWorld(std::int32_t index);
    void OnClickClose();
    const std::vector<engine::Ref<SelectHotelElement>>& rows() const { return rows_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    friend SelectHotelState& BuildSelectHotelState(engine::GameObject& state);
    static engine::Routine ReturnBarLater(engine::Ref<SelectHotelState> self);
    std::vector<engine::Ref<SelectHotelElement>> rows_;
    double timeStamp_ = -1000;  // real seconds of the last accepted choice
    bool closing_ = false;
};

// Fills the "SelectHotelState" node from its layout (rows built from the catalogue's hotels).
SelectHotelState& BuildSelectHotelState(engine::GameObject& state);

}  // namespace velmora
