#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/lobby/upgrade_layout.hpp"

namespace velmora {

class HotelDataController;

// The kind of a stat row, which picks its icon.
enum class StatType : std::int32_t {
    ProductionTime = 0,
    Cost = 1,
    Slot = 2,
    Patience = 3,
    CheckInCost = 4,
    CheckOutCost = 5,
    CompletionTime = 6,
};

// The icon sprite of a stat row's kind.
const char* StatIconSprite(StatType type);

// One stat row to show for an item: its label (localisation key and English), its icon and the
// stat's value at each level (index level - 1).
struct StatRowSpec {
    std::string key;
    std::string english;
    StatType icon = StatType::Cost;
    std::vector<float> values;

    bool operator==(const StatRowSpec&) const = default;
};

// The rows of an item, in the order they fill the screen's three rows (a fourth is dropped by the
// screen): ingredients their price; machines their slots (or the reception's bonus wait time),
// active time and work time, then the price of the first linked ingredient; rooms their check-in
// and check-out pay and their orders' patience. `maxLevel` is the button's.
std::vector<StatRowSpec> StatRowsFor(const HotelDataController& hotels, int itemId, IdType idType,
                                     const std::vector<std::int32_t>& additionalIds,
                                     const std::vector<IdType>& additionalIdTypes, int maxLevel);

// What one stat row shows at item level `level` out of `maxLevel`: the values as texts and the two
// bars' widths (canvas units, `barWidth` the full bar). A stat that falls with upgrades (its first
// value above the one at the top level) draws the next value as the current bar and the current
// one as the upgrade bar, mirrored, so the bar still grows towards the better side.
struct StatRowView {
    std::string currentValue;
    std::string upgradeValue;  // empty at the last value
    float currentBarWidth = 0;
    float upgradeBarWidth = 0;
    bool mirrored = false;

    bool operator==(const StatRowView&) const = default;
};
StatRowView FillStatPanel(const std::vector<float>& values, int level, int maxLevel,
                          float barWidth);

// A stat value in the short decimal form of a float ("9", "5.4").
std::string StatValueText(float value);

}  // namespace velmora
