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
#include "data/record_fields.hpp"
#include "engine/json/json_reader.hpp"

namespace velmora {

// The player's saved record. Default construction gives the record as read from a document with
// every key missing (zeros, false, empty lists); the catalogue constructor gives a new save.
struct GameData {
    // Valid ranges of the stored values; a loaded record is clamped to them.
    static constexpr std::int32_t kMaxHearts = 5;
    static constexpr std::int32_t kMaxCount = 2147483647;  // currencies, stock, counters
    static constexpr std::int32_t kMinItemLevel = 1;
    static constexpr std::int32_t kMaxItemLevel = 5;
    // Stamp seconds: 1e10 s after 2000 is past the year 2300; anything later is damage.
    static constexpr double kMaxStamp = 1e10;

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
    // Reads a stored record field by field: a field of the wrong kind keeps its default and a
    // value out of range is clamped, each noted in `repairs`. Throws ContentError only when the
    // text is not a JSON object within the reader's limits.
    static GameData FromJson(std::string_view text, FieldRepairs& repairs,
                             const engine::json::ReadLimits& limits = {});
    // As above, writing the repairs to the log as warnings.
    static GameData FromJson(std::string_view text);

    // Clamps every value to its valid range, noting each change (for records that did not come
    // through FromJson, such as a cloud copy).
    void ClampToRanges(FieldRepairs& repairs);
    // What ClampToRanges would change; empty when every value is in range.
    FieldRepairs OutOfRange() const;

    bool operator==(const GameData&) const = default;
};

}  // namespace velmora
