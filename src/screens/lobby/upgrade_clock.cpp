/*
 * Decides from saved start stamps and the wall clock when an item's upgrade is done, and applies
 * it. The query functions take the step's length from the item's current level and subtract the
 * time passed since the stamp. CompleteUpgrade and ApplyFinishedUpgrades share Complete, which
 * raises the item, clears its stamp and then raises linked items named by the hotel's layout. A
 * stamp below 1 means that no upgrade runs. ApplyFinishedUpgrades saves its changes itself; after
 * CompleteUpgrade the caller has to save.
 */
#include "screens/lobby/upgrade_clock.hpp"

#include <algorithm>
#include <map>

#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "screens/lobby/upgrade_layout.hpp"

namespace velmora {

namespace {

constexpr double kSecondsPerMinute = 60;

const ItemData* CatalogueItem(engine::Engine& engine, int itemId) {
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    return hotels ? hotels->GetItemDataById(itemId) : nullptr;
}

// Seconds of the step from `level` to the next, 0 when there is none.
double StepSeconds(const ItemData& item, int level) {
    // Steps start at level 1 and end one below the last level; outside that range there is nothing
    // to wait for.
    if (level < 1 || level >= item.MaxLevel()) {
        return 0;
    }
    // The entry at index level times the step out of that level: at level 2, an entry of 30
    // minutes gives 1800 seconds. A negative entry counts as 0.
    return std::max(0, item.upgradeDuration[static_cast<std::size_t>(level)]) * kSecondsPerMinute;
}

// The layouts read during one pass, by hotel, so each document is read at most once.
class Layouts {
public:
    explicit Layouts(engine::Engine& engine) : engine_(engine) {}
    // The result belongs to a layout held in the map, so it must not outlive this object; adding
    // other hotels does not move existing map entries.
    const UpgradeLayoutElement* ElementOf(const ItemData& item) {
        auto found = layouts_.find(item.hotelId);
        if (found == layouts_.end()) {
            found =
                layouts_.emplace(item.hotelId, UpgradeLayout::Load(engine_, item.hotelId)).first;
        }
        return found->second.Find(item.id);
    }

private:
    engine::Engine& engine_;
    std::map<int, UpgradeLayout> layouts_;
};

AppliedUpgrade Complete(engine::Engine& engine, DataController& data, int itemId,
                        Layouts& layouts) {
    AppliedUpgrade applied;
    ItemState* state = data.gameData ? data.gameData->GetItem(itemId) : nullptr;
    if (!state || state->timeStamp < 1) {
        return applied;
    }
    data.SetItemLevel(itemId, data.GetItemLevel(itemId) + 1);
    data.SetItemStamp(itemId, 0);
    applied.itemId = itemId;
    applied.level = data.GetItemLevel(itemId);
    const ItemData* item = CatalogueItem(engine, itemId);
    const UpgradeLayoutElement* element = item ? layouts.ElementOf(*item) : nullptr;
    if (!element) {
        return applied;
    }
    // Links go up in layout order. With levels 2, 3 and 1 out of 3, the first becomes 3, the
    // second stops the loop and the third stays at 1. An unknown link or one below level 1 stops
    // it too.
    for (const std::int32_t link : element->additionalIds) {
        const ItemData* linked = CatalogueItem(engine, link);
        const int level = data.GetItemLevel(link);
        if (!linked || level < 1 || level >= linked->MaxLevel()) {
            break;  // the links after one at its last level stay where they are
        }
        data.SetItemLevel(link, level + 1);
        data.SetItemStamp(link, 0);
        applied.raisedLinks.push_back(link);
    }
    return applied;
}

}  // namespace

// Works from the saved level, so the answer changes once the level is raised; ask before
// completing the upgrade.
double UpgradeDurationSeconds(engine::Engine& engine, int itemId) {
    DataController* data = DataController::Instance(engine);
    const ItemData* item = CatalogueItem(engine, itemId);
    if (!data || !item) {
        return 0;
    }
    return StepSeconds(*item, data->GetItemLevel(itemId));
}

bool UpgradeRunning(engine::Engine& engine, int itemId) {
    const DataController* data = DataController::Instance(engine);
    const ItemState* state = data && data->gameData ? data->gameData->GetItem(itemId) : nullptr;
    return state && state->timeStamp >= 1;
}

double UpgradeSecondsLeft(engine::Engine& engine, int itemId) {
    DataController* data = DataController::Instance(engine);
    const ItemState* state = data && data->gameData ? data->gameData->GetItem(itemId) : nullptr;
    if (!state || state->timeStamp < 1) {
        return 0;
    }
    const double duration = UpgradeDurationSeconds(engine, itemId);
    // A stamp ahead of the clock counts as zero elapsed, so the full step remains. With a 600
    // second step, 150 elapsed leaves 450 and 900 elapsed leaves 0.
    const double elapsed = std::max(0.0, data->NowStamp() - state->timeStamp);
    return std::clamp(duration - elapsed, 0.0, duration);
}

AppliedUpgrade CompleteUpgrade(engine::Engine& engine, int itemId) {
    DataController* data = DataController::Instance(engine);
    if (!data) {
        return {};
    }
    Layouts layouts(engine);
    return Complete(engine, *data, itemId, layouts);
}

std::vector<AppliedUpgrade> ApplyFinishedUpgrades(engine::Engine& engine) {
    std::vector<AppliedUpgrade> applied;
    DataController* data = DataController::Instance(engine);
    if (!data || !data->gameData) {
        return applied;
    }
    const double now = data->NowStamp();
    bool changed = false;
    Layouts layouts(engine);
    // By index: completing an item raises others' levels but never adds or removes an entry.
    for (std::size_t i = 0; i < data->gameData->items.size(); ++i) {
        ItemState& state = data->gameData->items[i];
        if (state.timeStamp == 0) {
            continue;
        }
        // Catches negative and fractional stamps, which the other functions also read as no
        // upgrade.
        if (state.timeStamp < 1) {
            engine::Log::Warn("item ", state.id, ": upgrade stamp ", state.timeStamp,
                              " is not a time; no upgrade runs");
            state.timeStamp = 0;
            changed = true;
            continue;
        }
        if (state.timeStamp > now) {
            // The clock was moved back: the upgrade counts as started now, never as done early.
            engine::Log::Warn("item ", state.id, ": upgrade stamp ", state.timeStamp,
                              " is after now (", now, "); clamped to now");
            state.timeStamp = now;
            changed = true;
        }
        if (UpgradeSecondsLeft(engine, state.id) > 0) {
            continue;
        }
        const int id = state.id;
        // Raised links get their stamps cleared as well, so one that comes later in the list is
        // found at 0 and is not raised again for its own stamp.
        applied.push_back(Complete(engine, *data, id, layouts));
        engine::Log::Info("item ", id, ": upgrade finished on the clock, level ",
                          applied.back().level);
        changed = true;
    }
    if (changed) {
        data->SaveData();
    }
    return applied;
}

}  // namespace velmora
