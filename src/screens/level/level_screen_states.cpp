#include "screens/level/level_screen_states.hpp"

#include <array>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/scene_controller.hpp"
#include "core/scene_loader.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/text.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "online/game_services.hpp"
#include "online/i_analytics_service.hpp"

namespace velmora {

namespace {

constexpr std::array<const char*, 5> kReasonEnglish = {
    "A guest left the line", "An item was thrown away", "A guest was left unserved", "Time is up!",
    "All guests are gone"};
constexpr std::array<const char*, 3> kConditionEnglish = {
    "Let no guest leave the line", "Throw no item away", "Leave no guest unserved"};
constexpr std::array<const char*, 4> kObjectiveEnglish = {
    "Earn {0} coins", "Collect {0} likes", "Make {0} guests happy", "Serve {0} guests"};

void Publish(engine::Engine& engine, const Message& message) {
    if (MessageManager* bus = MessageManager::instance(engine)) {
        bus->SendMessage(message);
    }
}

}  // namespace

// LevelScreenState

GameController* LevelScreenState::controller() const {
    return GameController::Instance(engine());
}

engine::ScreenMachine* LevelScreenState::machine() const {
    engine::GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<engine::ScreenMachine>() : nullptr;
}

void LevelScreenState::Switch(const std::string& state) const {
    if (engine::ScreenMachine* m = machine()) {
        m->SwitchState(state);
    } else {
        engine::Log::Warn("screen '", gameObject().name(), "' is in no screen machine");
    }
}

void LevelScreenState::SetText(std::string_view path, std::string text) const {
    engine::GameObject* object = gameObject().FindChild(path);
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!label) {
        MissingChild(path);
        return;
    }
    label->text = std::move(text);
}

std::string LevelScreenState::Localized(const std::string& key, const std::string& english) const {
    return engine().system<engine::Localization>().Get(key, english);
}

void LevelScreenState::MissingChild(std::string_view path) const {
    engine::Log::Error("screen '", gameObject().name(), "' has no '", std::string(path), "'");
}

// TargetScreen

void TargetScreen::Awake() {
    OnClick("Window/TargetPlayButton", &TargetScreen::ClickPlay);
}

void TargetScreen::OnEnable() {
    freeze_ = time().Freeze("target", gameObject());
    SetText("Window/Title", Localized("target_title", "Today's goal"));
    SetText("Window/TargetPlayButton/Label", Localized("play", "Play"));
    const GameController* loop = controller();
    const LevelData* level = loop && loop->currentLevel ? loop->currentLevel.get() : nullptr;
    if (!level) {
        SetText("Window/Objective", "");
        SetText("Window/Conditions", "");
        return;
    }
    const int kind = level->objectiveId >= 0 && level->objectiveId < 4 ? level->objectiveId : 0;
    SetText("Window/Objective", engine::Localization::Format(
                                    Localized("objective_" + std::to_string(kind),
                                              kObjectiveEnglish[static_cast<std::size_t>(kind)]),
                                    {std::to_string(level->objective)}));
    std::string conditions;
    for (const std::int32_t id : level->conditions) {
        if (id < 0 || id >= static_cast<int>(kConditionEnglish.size())) {
            continue;
        }
        conditions += (conditions.empty() ? "" : "\n") +
                      Localized("condition_" + std::to_string(id),
                                kConditionEnglish[static_cast<std::size_t>(id)]);
    }
    SetText("Window/Conditions", conditions);
}

void TargetScreen::OnDisable() {
    freeze_.Release();
}

void TargetScreen::ClickPlay() {
    // Play starts from the card's own signal, before the loop's start and its first play phase.
    Publish(engine(), Message(VekMessageType::OnGamePlay));
    Switch("PlayState");
}

// PlayScreen

void PlayScreen::Awake() {
    OnClick("PauseButton", &PlayScreen::ClickPause);
}

void PlayScreen::OnEnable() {
    if (isPlaying_) {
        return;
    }
    if (GameController* loop = controller()) {
        loop->StartGameLoop();
        isPlaying_ = true;
    } else {
        engine::Log::Warn("the play screen found no level loop to start");
    }
}

void PlayScreen::ClickPause() {
    const GameController* loop = controller();
    // Only a running play phase can be paused; the hand-off and the level end have their own
    // screens.
    if (loop && loop->phase() == GameController::Phase::Playing) {
        Switch("PauseState");
    }
}

// PauseScreen

void PauseScreen::Awake() {
    OnClick("Window/PauseContinueButton", &PauseScreen::ClickContinue);
    OnClick("Window/PauseQuitButton", &PauseScreen::ClickQuit);
}

void PauseScreen::OnEnable() {
    freeze_ = time().Freeze("pause", gameObject());
    SetText("Window/Title", Localized("pause", "Paused"));
    const GameController* loop = controller();
    const LevelData* level = loop && loop->currentLevel ? loop->currentLevel.get() : nullptr;
    SetText("Window/LevelText",
            level ? Localized("level", "Level") + " " + std::to_string(level->id) : "");
    SetText("Window/PauseContinueButton/Label", Localized("continue", "Continue"));
    SetText("Window/PauseQuitButton/Label", Localized("quit", "Quit"));
}

void PauseScreen::OnDisable() {
    freeze_.Release();
}

void PauseScreen::ClickContinue() {
    Publish(engine(), Message(VekMessageType::OnGamePlay));
    Switch("PlayState");
}

void PauseScreen::ClickQuit() {
    Switch("QuitState");
}

// QuitScreen

void QuitScreen::Awake() {
    OnClick("Window/QuitConfirmButton", &QuitScreen::ClickConfirm);
    OnClick("Window/QuitCancelButton", &QuitScreen::ClickCancel);
}

void QuitScreen::OnEnable() {
    freeze_ = time().Freeze("quit", gameObject());
    SetText("Window/Title", Localized("quit_title", "Leave this level?"));
    SetText("Window/QuitConfirmButton/Label", Localized("quit", "Quit"));
    SetText("Window/QuitCancelButton/Label", Localized("back", "Back"));
    const GameController* loop = controller();
    if (loop && loop->currentLevel) {
        SetText("Window/Objective", std::to_string(loop->GetObjectiveGain()) + " / " +
                                        std::to_string(loop->currentLevel->objective));
    } else {
        SetText("Window/Objective", "");
    }
}

void QuitScreen::OnDisable() {
    freeze_.Release();
}

void QuitScreen::ClickCancel() {
    if (!leaving_) {
        Switch("PauseState");
    }
}

void QuitScreen::ClickConfirm() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    // Quitting is a loss: counted here, since the level loop is abandoned with the scene.
    GameController* loop = controller();
    DataController* data = DataController::Instance(engine());
    if (data && data->gameData && data->gameData->lostCount < GameData::kMaxCount) {
        ++data->gameData->lostCount;
    }
    Publish(engine(),
            Message::WithLevel(VekMessageType::OnLoseGame, loop ? loop->currentLevel : nullptr));
    engine().system<GameServices>().analytics().LogEvent(
        "track_level", {{"value", std::string("quit")},
                        {"number", std::int64_t{0}},
                        {analytics::kParameterLevelName, loop ? loop->LevelName() : ""}});
    if (SceneController* scenes = SceneController::Instance(engine())) {
        scenes->LoadScene(SceneLoader::kLobbyScene, true);
    } else {
        engine::Log::Warn("quit: no scene controller to go back to the menu");
    }
}

// ViolateScreen

int ViolateScreen::ReasonOf(GameController& controller) {
    const CustomerFactory* factory = CustomerFactory::Instance(controller.engine());
    if (factory && factory->totalCompletedCustomer >= controller.TotalCustomers()) {
        return kReasonAllGuests;
    }
    if (controller.RemainMicros() <= 0) {
        return kReasonTimeUp;
    }
    if (controller.IsConditionViolate() && controller.violatedId >= 0 &&
        controller.violatedId < kReasonTimeUp) {
        return controller.violatedId;
    }
    return 0;
}

std::string ViolateScreen::ReasonText(engine::Engine& engine, int reason) {
    const std::size_t index = reason >= 0 && reason < static_cast<int>(kReasonEnglish.size())
                                  ? static_cast<std::size_t>(reason)
                                  : 0;
    return engine.system<engine::Localization>().Get("violate_" + std::to_string(index),
                                                     kReasonEnglish[index]);
}

void ViolateScreen::OnEnable() {
    GameController* loop = controller();
    reason_ = loop ? ReasonOf(*loop) : 0;
    SetText("Window/Title", Localized("violate_title", "Play has stopped"));
    SetText("Window/Reason", ReasonText(engine(), reason_));
}

// SecondChanceScreen

void SecondChanceScreen::Awake() {
    OnClick(closeButton, &SecondChanceScreen::ClickClose);
}

void SecondChanceScreen::OnEnable() {
    SetText("Window/Title", Localized("second_chance", "Second chance"));
    SetText(closeButton + "/Label", Localized("no_thanks", "No thanks"));
    const GameController* loop = controller();
    const bool limit = loop && loop->LimitReach();
    std::string text;
    if (limit) {
        text = withAdvert ? Localized("sc_limit_des_ads", "+1 Guest, +20 Seconds")
                          : Localized("sc_limit_des", "+3 Guests, +60 Seconds");
    } else {
        text = withAdvert ? Localized("sc_violate_des_ads", "Continue")
                          : Localized("sc_violate_des", "Continue\n+1 Yummy Candy, +1 Magic Hat");
    }
    SetText("Window/Description", text);
}

void SecondChanceScreen::ClickClose() {
    if (GameController* loop = controller()) {
        loop->OnPlayerCloseSecondChancePanel();
    }
    if (engine::ScreenMachine* m = machine()) {
        m->SwitchState(0);
    }
}

}  // namespace velmora
