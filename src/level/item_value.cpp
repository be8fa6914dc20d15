#include "level/item_value.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/boost_type.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"

namespace velmora {

int ItemCoinMultiplier(const engine::Engine& engine) {
    const LevelDataController* levels = LevelDataController::Instance(engine);
    if (!levels) {
        return 1;
    }
    const auto& boosts = levels->boosts;
    return std::find(boosts.begin(), boosts.end(), BoostType::DoubleCoin) != boosts.end() ? 2 : 1;
}

int ItemCoinValue(engine::Engine& engine, const std::vector<int>& ingredientIds) {
    const HotelDataController* catalogue = HotelDataController::Instance(engine);
    if (!catalogue) {
        return 0;
    }
    DataController* data = DataController::Instance(engine);
    const std::int64_t multiplier = ItemCoinMultiplier(engine);
    std::int64_t total = 0;
    for (int id : ingredientIds) {
        const IngredientData* ingredient = catalogue->GetIngredientById(id);
        if (!ingredient || ingredient->golds.empty()) {
            continue;
        }
        const int level = data ? data->GetItemLevel(id) : 1;
        const int last = static_cast<int>(ingredient->golds.size()) - 1;
        const int index = std::clamp(level - 1, 0, last);
        total += std::int64_t{ingredient->golds[static_cast<std::size_t>(index)]} * multiplier;
    }
    return static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace velmora
