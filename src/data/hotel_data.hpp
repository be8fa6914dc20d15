#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ingredient_data.hpp"
#include "data/machine_data.hpp"
#include "data/room_data.hpp"

namespace velmora {

// One hotel (also called chapter) with its items and upgrade economy.
struct HotelData {
    std::int32_t id = 0;
    std::int32_t requirement = 10;  // completed levels of this hotel before the next one opens
    std::string hotelName;
    std::string sceneName;  // base name of the level scenes
    // "level_item_recommendedLevel" entries joined by '-'; empty for none.
    std::string upgradeRecommends;
    std::vector<RoomData> rooms;
    std::vector<IngredientData> ingredients;
    std::vector<MachineData> machines;
};

}  // namespace velmora
