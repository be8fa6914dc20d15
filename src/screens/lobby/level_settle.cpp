#include "screens/lobby/level_settle.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "online/game_services.hpp"

namespace velmora {

bool SettleLastLevel(engine::Engine& engine) {
    LevelDataController* levels = LevelDataController::Instance(engine);
    DataController* data = DataController::Instance(engine);
    if (!levels || !data || !data->gameData || !levels->latestPassLevel) {
        return false;
    }
    const auto passed = levels->latestPassLevel;
    levels->latestPassLevel = nullptr;
    if (passed->chapter == 0 || passed->id == 0) {
        return false;
    }
    if (LevelState* state = data->GetLevelById(passed->chapter, passed->id)) {
        state->level = 1;
    }
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(passed->chapter) : nullptr;
    const bool hotelCompleted = hotel && passed->id == hotel->requirement;
    if (auto next = levels->GetNextIncompletedLevel(passed->chapter, hotelCompleted)) {
        levels->currentLevel = next;
    }
    if (levels->totalCoinGain > 0) {
        data->AddCoin(levels->totalCoinGain);
        engine.system<GameServices>().analytics().LogEvent(
            analytics::kEventEarnVirtualCurrency,
            {{analytics::kParameterVirtualCurrencyName, std::string("coin")},
             {analytics::kParameterValue, std::int64_t{levels->totalCoinGain}},
             {"source", std::string("level")}});
    }
    // The heart spent to start the level comes back, straight into the record.
    data->gameData->heart = std::min(DataController::kMaxHearts, data->Heart() + 1);
    data->SaveData();
    engine::Log::Info("settled level ", passed->chapter, "_", passed->id, ": ",
                      levels->totalCoinGain, " coins");
    return true;
}

}  // namespace velmora
