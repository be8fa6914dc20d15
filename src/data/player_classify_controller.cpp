/*
 * Loads the classification table and derives the player's class from the number of passed levels.
 * LoadData replaces the whole table; the getters work out the class afresh on each call and use it
 * as an index into the per-class lists. The class is not stored, so a change in progress shows at
 * the next call.
 */
#include "data/player_classify_controller.hpp"

#include "data/content_error.hpp"
#include "data/level_data_controller.hpp"
#include "data/remote_document.hpp"
#include "data/tuning_json.hpp"
#include "engine/engine.hpp"
#include "online/game_services.hpp"

namespace velmora {

namespace {

constexpr const char* kDocument = "player_classify_data";

// The pointer refers into the list itself, so it must not be kept across a LoadData call, which
// replaces the table.
template <class T>
const T* At(const std::vector<T>& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

void PlayerClassifyController::LoadData() {
    auto shipped = engine().assets().Load(kDocument);
    if (!shipped) {
        throw ContentError(kDocument, "", "the shipped document is missing");
    }
    playerClassifyData =
        ParseRemoteOrShipped(engine().system<GameServices>(), kDocument, shipped->text,
                             shipped->path, TuningJson::ParsePlayerClassify);
}

std::int32_t PlayerClassifyController::GetPlayerClassifyLevel() const {
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const int passed = levels ? levels->GetCurrentTotalPassedLevel() : 0;
    // The higher threshold is tested first, since a count above it is above the lower one too.
    // With 15 and 40, 15 passed levels give 0, 16 give 1 and 41 give 2.
    const auto& thresholds = playerClassifyData.levelThresholds;
    // A table with fewer thresholds simply has fewer classes.
    if (thresholds.size() > 1 && passed > thresholds[1]) {
        return 2;
    }
    if (!thresholds.empty() && passed > thresholds[0]) {
        return 1;
    }
    return 0;
}

const AdsSettings* PlayerClassifyController::GetAdsSettings() const {
    return At(playerClassifyData.adsSettingsCollection, GetPlayerClassifyLevel());
}

const AdsFullCondition* PlayerClassifyController::GetAdsFullCondition() const {
    return At(playerClassifyData.adsFullConditions, GetPlayerClassifyLevel());
}

}  // namespace velmora
