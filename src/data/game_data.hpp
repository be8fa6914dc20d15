#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/boost_data.hpp"
#include "data/boost_state.hpp"
#include "data/event_progress.hpp"
#include "data/hotel_data.hpp"
#include "data/item_state.hpp"
#include "data/level_data.hpp"
#include "data/level_state.hpp"

namespace velmora {

// The player's saved record. Default construction gives the record as read from a document with
// every key missing (zeros, false, empty lists); the catalogue constructor gives a new save.
struct GameData {
    std::int32_t heart = 0;                   // 0..5
    std::int32_t unlimitedHeartDuration = 0;  // seconds granted at unlimitedHeartTimeStamp
    std::int32_t coin = 0;
    std::int32_t gem = 0;
    std::int32_t lostCount = 0;  // levels lost or quit since the last win
    double heartTimeStamp = 0;   // stamp seconds: start of the current regeneration period
    double unlimitedHeartTimeStamp = 0;
    double firstDayTimeStamp = 0;  // local-clock stamp seconds of the first start
    std::vector<BoostState> boosts;
    std::vector<MachineState> machines;        // earlier layout, read to migrate, written empty
    std::vector<IngredientState> ingredients;  // as above
    std::vector<RoomDataState> rooms;          // as above
    std::vector<ItemState> items;
    std::vector<LevelState> levels;
    std::vector<std::int32_t> tutorialsData;
    std::vector<std::int32_t> dayPlayed;
    std::vector<EventProgress> eventProgresses;
    std::vector<std::int32_t> skins;

    using Levels = std::vector<std::shared_ptr<const LevelData>>;

    GameData() = default;
    // A new save: `utcStamp` and `localStamp` are the current stamp seconds of the two clocks.
    GameData(const std::vector<HotelData>& hotels, const Levels& levelList,
             const std::vector<BoostData>& boostList, double utcStamp, double localStamp);

    // Merges a loaded record with the catalogue so that content added since it was saved shows up.
    void UpdateGamedata(const std::vector<HotelData>& hotels, const Levels& levelList,
                        const std::vector<BoostData>& boostList);

    BoostState* GetBoost(int id);
    ItemState* GetItem(int id);
    LevelState* GetLevel(int chapter, int id);
    const BoostState* GetBoost(int id) const;
    const ItemState* GetItem(int id) const;
    const LevelState* GetLevel(int chapter, int id) const;
    // Number of level entries with level > 0.
    int GetTotalLevel() const;

    // JSON text with the keys in the order above; the legacy lists are always written empty.
    std::string ToJson() const;
    // Reads a stored record; throws ContentError when the text is not a record.
    static GameData FromJson(std::string_view text);

    bool operator==(const GameData&) const = default;
};

}  // namespace velmora
