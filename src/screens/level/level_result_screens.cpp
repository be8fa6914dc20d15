#include "screens/level/level_result_screens.hpp"

#include <algorithm>

#include "core/scene_controller.hpp"
#include "core/scene_loader.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "level/game_controller.hpp"
#include "online/game_services.hpp"
#include "online/i_analytics_service.hpp"
#include "screens/level/level_screen_states.hpp"

namespace velmora {

namespace {

constexpr std::int64_t kCoinsPerLike = 2;
constexpr std::int64_t kCoinsPerGuest = 5;  // a happy guest, a served guest
constexpr std::int64_t kCoinsPerCondition = 50;

void GoToMenu(engine::Engine& engine) {
    if (SceneController* scenes = SceneController::Instance(engine)) {
        scenes->LoadScene(SceneLoader::kLobbyScene, true);
    } else {
        engine::Log::Warn("result screen: no scene controller to go back to the menu");
    }
}

std::string Counted(const std::string& pattern, std::int64_t value) {
    return engine::Localization::Format(pattern, {std::to_string(value)});
}

}  // namespace

std::int32_t LevelReward(const GameController& controller, int multiply) {
    const std::int64_t reward =
        std::int64_t{multiply} *
        (std::int64_t{controller.coinGain} + kCoinsPerLike * controller.likeGain +
         kCoinsPerGuest * (std::int64_t{controller.happyGain} + controller.servedGain) +
         kCoinsPerCondition * controller.TotalConditions());
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(reward, 0, GameData::kMaxCount));
}

// LevelResultScreen

void LevelResultScreen::ShowCounters(GameController& controller) const {
    const std::int32_t target = controller.currentLevel ? controller.currentLevel->objective : 0;
    SetText("Window/Objective",
            engine::Localization::Format(
                Localized("result_objective", "Goal: {0} / {1}"),
                {std::to_string(controller.GetObjectiveGain()), std::to_string(target)}));
    SetText("Window/Coins", Counted(Localized("result_coins", "Coins: {0}"), controller.coinGain));
    SetText("Window/Likes", Counted(Localized("result_likes", "Likes: {0}"), controller.likeGain));
    SetText("Window/Happy",
            Counted(Localized("result_happy", "Happy guests: {0}"), controller.happyGain));
    SetText("Window/Served",
            Counted(Localized("result_served", "Guests served: {0}"), controller.servedGain));
}

// WinScreen

void WinScreen::Awake() {
    OnClick("Window/WinContinueButton", &WinScreen::ClickContinue);
}

void WinScreen::OnEnable() {
    SetText("Window/Title", Localized("win_title", "Well done!"));
    SetText("Window/WinContinueButton/Label", Localized("continue", "Continue"));
    GameController* loop = controller();
    if (!loop || !loop->currentLevel) {
        engine::Log::Error("the win screen found no level to show");
        return;
    }
    const LevelData& level = *loop->currentLevel;
    SetText("Window/LevelText", Localized("level", "Level") + " " + std::to_string(level.id) + " " +
                                    Localized("completed", "Completed"));
    ShowCounters(*loop);
    reward_ = LevelReward(*loop);
    SetText("Window/Reward", Counted(Localized("result_reward", "Reward: {0} coins"), reward_));
    if (LevelDataController* levels = LevelDataController::Instance(engine())) {
        levels->latestPassLevel = loop->currentLevel;
        levels->totalCoinGain = reward_;
    }
}

void WinScreen::ClickContinue() {
    const GameController* loop = controller();
    if (continued_ || !loop || !loop->currentLevel) {
        return;
    }
    // Recorded once: a second press must not pay the reward twice.
    continued_ = true;
    RecordWin(*loop->currentLevel);
    GoToMenu(engine());
}

void WinScreen::RecordWin(const LevelData& level) {
    // Until the lobby's arrival sequence grants a won level's reward, the win screen grants it
    // itself, so that progress, coins and the next level are kept.
    LevelDataController* levels = LevelDataController::Instance(engine());
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        engine::Log::Error("the win screen has no save to record the win in");
        return;
    }
    if (LevelState* state = data->GetLevelById(level.chapter, level.id)) {
        state->level = 1;
    } else {
        engine::Log::Error("the save has no entry for level ", level.chapter, "_", level.id);
    }
    data->AddCoin(reward_);
    engine().system<GameServices>().analytics().LogEvent(
        analytics::kEventEarnVirtualCurrency, {{analytics::kParameterVirtualCurrencyName, "coin"},
                                               {analytics::kParameterValue, std::int64_t{reward_}},
                                               {"source", std::string("level")}});
    data->SetHeart(std::min(DataController::kMaxHearts, data->Heart() + 1));
    if (levels) {
        levels->latestPassLevel = nullptr;
        auto next = levels->GetLevelData(level.chapter, level.id + 1);
        levels->currentLevel = next ? next : levels->GetLatestLevel();
    }
    data->SaveData();
}

// LoseScreen

void LoseScreen::Awake() {
    OnClick("Window/LoseRetryButton", &LoseScreen::ClickRetry);
}

void LoseScreen::OnEnable() {
    SetText("Window/Title", Localized("lose_title", "Level failed"));
    SetText("Window/LoseRetryButton/Label", Localized("retry", "Retry"));
    GameController* loop = controller();
    if (!loop) {
        engine::Log::Error("the lose screen found no level loop");
        return;
    }
    ShowCounters(*loop);
    SetText("Window/Reason", loop->IsConditionViolate()
                                 ? ViolateScreen::ReasonText(engine(), loop->violatedId)
                                 : Localized("lose_objective", "The goal was not reached"));
}

void LoseScreen::ClickRetry() {
    if (retried_) {
        return;
    }
    retried_ = true;
    if (LevelDataController* levels = LevelDataController::Instance(engine())) {
        levels->totalCoinGain = kLostCoinGain;
    }
    GoToMenu(engine());
}

}  // namespace velmora
