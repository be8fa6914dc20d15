/*
 * Turns hotel data into the stat rows of an upgradable item and works out what one row shows at a
 * given level. StatRowsFor picks the rows by id type and copies each value list into a
 * StatRowSpec; such a list, together with the item's level, is what FillStatPanel turns into texts
 * and bar widths. Nothing is kept between calls, and absent data gives fewer rows or an empty view
 * instead of an error.
 */
#include "screens/lobby/upgrade_stats.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "data/hotel_data_controller.hpp"

namespace velmora {

namespace {

// The range constructor converts element by element. A 32-bit integer beyond 16,777,216 may be
// rounded, since a float has 24 significant bits.
template <class T>
std::vector<float> AsFloats(const std::vector<T>& values) {
    return {values.begin(), values.end()};
}

// values[level - 1], with `level` kept within the array; 0 for an empty one.
template <class T>
T At(const std::vector<T>& values, int level) {
    if (values.empty()) {
        return T{};
    }
    // With three values, level 0 reads index 0 and level 5 reads index 2. The empty test has to
    // come first, because std::clamp needs an upper bound that is not below the lower one.
    const int index = std::clamp(level - 1, 0, static_cast<int>(values.size()) - 1);
    return values[static_cast<std::size_t>(index)];
}

// An empty list adds no row, so callers need not check theirs and every row in the result has at
// least one value.
void Add(std::vector<StatRowSpec>& rows, const char* key, const char* english, StatType icon,
         std::vector<float> values) {
    if (!values.empty()) {
        rows.push_back({key, english, icon, std::move(values)});
    }
}

// A stat whose full-bar value is 0 gets a bar of width 0 instead of a division by zero.
float Ratio(float value, float full, float width) {
    return full == 0 ? 0 : value / full * width;
}

}  // namespace

const char* StatIconSprite(StatType type) {
    switch (type) {
        case StatType::ProductionTime:
        case StatType::CompletionTime:
            return "icon_clock";
        case StatType::Cost:
            return "icon_coin";
        case StatType::Slot:
            return "hand_slot_full";
        case StatType::Patience:
            return "clock_phase_waiting";
        case StatType::CheckInCost:
            return "item_room_key";
        case StatType::CheckOutCost:
            return "item_bill";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to StatType.
    return "icon_coin";
}

std::vector<StatRowSpec> StatRowsFor(const HotelDataController& hotels, int itemId, IdType idType,
                                     const std::vector<std::int32_t>& additionalIds,
                                     const std::vector<IdType>& additionalIdTypes, int maxLevel) {
    std::vector<StatRowSpec> rows;
    switch (idType) {
        case IdType::Ingredient:
            if (const IngredientData* ingredient = hotels.GetIngredientById(itemId)) {
                Add(rows, "cost", "Cost", StatType::Cost, AsFloats(ingredient->golds));
            }
            break;
        case IdType::Machine: {
            const MachineData* machine = hotels.GetMachineDataById(itemId);
            if (!machine) {
                break;
            }
            const char* workKey = "work_time";
            const char* workEnglish = "Work time";
            StatType workIcon = StatType::ProductionTime;
            // Slots are judged at the top level: {1, 1, 2} with a maxLevel of 3 gets a row, {1, 1,
            // 1} does not. The -2 marker is looked at only when this fails, and it relabels the
            // work time row further down.
            if (At(machine->count, maxLevel) > 1) {
                Add(rows, "slot", "Slot", StatType::Slot, AsFloats(machine->count));
            } else if (!machine->count.empty() && machine->count[0] == -2) {
                // The reception desk: its "work time" is the patience it gives waiting guests.
                workKey = "wait_time";
                workEnglish = "Bonus wait time";
                workIcon = StatType::Patience;
            }
            // Also judged at the top level, so an active time that starts at 0 and grows later
            // still gets its row. The work time below goes by its first value instead.
            if (At(machine->activeTimes, maxLevel) > 0) {
                Add(rows, "active_time", "Active Time", StatType::ProductionTime,
                    machine->activeTimes);
            }
            if (!machine->workTimes.empty() && machine->workTimes[0] > 0) {
                Add(rows, workKey, workEnglish, workIcon, machine->workTimes);
            }
            for (std::size_t i = 0; i < additionalIds.size(); ++i) {
                // The size test guards against a type list shorter than the id list; ids without a
                // type are passed over.
                if (i < additionalIdTypes.size() && additionalIdTypes[i] == IdType::Ingredient) {
                    if (const IngredientData* linked = hotels.GetIngredientById(additionalIds[i])) {
                        Add(rows, "cost", "Cost", StatType::Cost, AsFloats(linked->golds));
                    }
                    // Leaves the loop at the first linked ingredient, even when its lookup found
                    // nothing, so at most one price row is added.
                    break;
                }
            }
            break;
        }
        case IdType::RestRoom:
            if (const RoomData* room = hotels.GetRoomDataById(itemId)) {
                Add(rows, "check_in_cost", "Check in cost", StatType::CheckInCost,
                    AsFloats(room->checkInRewards));
                Add(rows, "check_out_cost", "Check out cost", StatType::CheckOutCost,
                    AsFloats(room->checkoutReward));
                Add(rows, "order_wait_time", "Order wait time", StatType::Patience,
                    AsFloats(room->ordersWaitTime));
            }
            break;
    }
    return rows;
}

StatRowView FillStatPanel(const std::vector<float>& values, int level, int maxLevel,
                          float barWidth) {
    StatRowView view;
    if (values.empty()) {
        return view;
    }
    const int count = static_cast<int>(values.size());
    // A level outside the list is pulled to its nearest end. From here on l - 1 indexes the
    // current value and, while l is below count, l indexes the next.
    const int l = std::clamp(level, 1, count);
    const float current = values[static_cast<std::size_t>(l - 1)];
    const float first = values.front();
    const float last = values.back();
    view.currentValue = StatValueText(current);
    // With no next value the upgrade text and bar stay empty. The larger end serves as the full
    // bar for rising and falling stats alike: {9, 7, 5.4} at level 3 fills 60% of the width, {10,
    // 15, 20} all of it.
    if (l == count) {
        view.currentBarWidth = Ratio(current, std::max(first, last), barWidth);
        return view;
    }
    const float next = values[static_cast<std::size_t>(l)];
    view.upgradeValue = StatValueText(next);
    const float top = At(values, maxLevel);
    if (first > top) {
        // Falling with upgrades (a shorter work time is better): the bars keep growing towards
        // the better side because the upgrade bar is drawn mirrored.
        view.currentBarWidth = Ratio(next, first, barWidth);
        // For {9, 7, 5.4} at level 1 and a width of 90, the current bar is 70 and the upgrade bar
        // 90.
        view.upgradeBarWidth = Ratio(current, first, barWidth);
        view.mirrored = true;
    } else {
        // A stat that stays level lands here too. {10, 15, 20} at level 2 with a width of 100
        // gives bars of 75 and 100.
        view.currentBarWidth = Ratio(current, last, barWidth);
        view.upgradeBarWidth = Ratio(next, last, barWidth);
    }
    return view;
}

std::string StatValueText(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float. It
    // adds no terminating null, so the string is cut at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace velmora
