/*
 * Picks a hotel number and shows its sprite, falling back to hotel 1 when no current level is
 * available.
 */
#include "core/widgets/sprite_hotel_controller.hpp"

#include "core/widgets/sprite_picker.hpp"
#include "data/level_data_controller.hpp"

namespace velmora {

void SpriteHotelController::Refresh() {
    int hotel = shownHotel;
    if (hotel <= 0) {
        const LevelDataController* levels = LevelDataController::Instance(engine());
        hotel = levels && levels->currentLevel ? levels->currentLevel->chapter : 1;
    }
    // Hotels count from 1 and the list from 0: hotel 3 shows sprites[2].
    ShowSpriteAt(gameObject(), sprites, hotel - 1, "SpriteHotelController");
}

}  // namespace velmora
