/*
 * Turns a pending win into saved progress: it marks the level, picks the next one, pays coins and
 * a heart, and reports the outcome. It edits the shared LevelDataController and the save record in
 * place and leaves the write to one SaveData at the end. The order matters: the pass mark goes in
 * before the next level is looked up and the total is counted.
 */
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

namespace {

// The analytics backend's standard event for the end of the tutorial: the tenth level of the
// first hotel closes the guided part of the game.
constexpr const char* kEventTutorialComplete = "tutorial_complete";
constexpr int kTutorialHotel = 1;
constexpr int kTutorialLastLevel = 10;

}  // namespace

LevelSettlement SettleLastLevel(engine::Engine& engine) {
    LevelSettlement result;
    LevelDataController* levels = LevelDataController::Instance(engine);
    DataController* data = DataController::Instance(engine);
    // Returns before touching the pending win, so it stays in place for a later call.
    if (!levels || !data || !data->gameData) {
        return result;
    }
    result.next = levels->currentLevel;
    if (!levels->latestPassLevel) {
        result.totalPassed = levels->GetCurrentTotalPassedLevel();
        return result;
    }
    const auto passed = levels->latestPassLevel;
    levels->latestPassLevel = nullptr;
    // A zero hotel or level id counts as no win: the pending level is already cleared, and nothing
    // is paid or saved.
    if (passed->chapter == 0 || passed->id == 0) {
        result.totalPassed = levels->GetCurrentTotalPassedLevel();
        return result;
    }
    result.passed = passed;
    if (LevelState* state = data->GetLevelById(passed->chapter, passed->id)) {
        state->level = 1;
    }
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(passed->chapter) : nullptr;
    // With a requirement of 20, winning level 20 completes the hotel and winning level 19 does
    // not.
    const bool hotelCompleted = hotel && passed->id == hotel->requirement;
    if (auto next = levels->GetNextIncompletedLevel(passed->chapter, hotelCompleted)) {
        levels->currentLevel = next;
    }
    result.next = levels->currentLevel;
    auto& analytics = engine.system<GameServices>().analytics();
    if (passed->chapter == kTutorialHotel && passed->id == kTutorialLastLevel) {
        analytics.LogEvent(kEventTutorialComplete);
    }
    if (levels->totalCoinGain > 0) {
        const std::int64_t before = data->Coin();
        // Straight into the record, so the one save below writes it with the rest.
        data->gameData->coin = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            before + std::int64_t{levels->totalCoinGain}, 0, DataController::kMaxCurrency));
        // What was really added, which the cap can make smaller than the gain: 30 short of the
        // cap, a gain of 50 gives 30 here, while the event below reports 50.
        result.coins = static_cast<std::int32_t>(data->gameData->coin - before);
        analytics.LogEvent(analytics::kEventEarnVirtualCurrency,
                           {{analytics::kParameterVirtualCurrencyName, std::string("coin")},
                            {analytics::kParameterValue, std::int64_t{levels->totalCoinGain}},
                            {"source", std::string("level")}});
    }
    if (levels->heartSpent) {
        // The heart spent to start the level comes back, straight into the record: the
        // regeneration stamp stays as it was.
        levels->heartSpent = false;
        if (data->Heart() < DataController::kMaxHearts) {
            data->gameData->heart = std::clamp(data->Heart() + 1, 0, DataController::kMaxHearts);
            result.heartReturned = true;
        }
    }
    // Stays on the won level's hotel even if currentLevel has moved on; the lobby's arrival
    // compares the two to decide on the new-hotel screen and the move.
    levels->worldIndex = passed->chapter;
    result.totalPassed = levels->GetCurrentTotalPassedLevel();
    data->SaveData();
    engine::Log::Info("settled level ", passed->chapter, "_", passed->id, ": ", result.coins,
                      " coins, heart ", result.heartReturned ? "returned" : "not spent");
    return result;
}

}  // namespace velmora
