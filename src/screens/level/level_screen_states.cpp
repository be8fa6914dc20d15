/*
 * Drives the screens around play in a level: the goal card, the play screen, the pause panel and
 * the quit question. They switch by name through the screen machine on their parent object: the
 * card leads to play, play to pause, pause back to play or on to quit, and quit back to pause or
 * out to the lobby. The card, pause and quit panels each freeze time while open, so their waits
 * run in real time. Messages on the bus announce that play resumes or the level is lost, and the
 * play screen derives from them whether pausing is allowed.
 */
#include "screens/level/level_screen_states.hpp"

#include <array>

#include "ads/interstitial_policy.hpp"
#include "core/audio_controller.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/scene_controller.hpp"
#include "core/scene_loader.hpp"
#include "core/widgets/currency_bar_link.hpp"
#include "data/boost_type.hpp"
#include "data/data_controller.hpp"
#include "data/game_data.hpp"
#include "data/level_data.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "online/game_services.hpp"
#include "online/i_analytics_service.hpp"
#include "screens/economy/boost_script.hpp"
#include "screens/level/level_boost_effects.hpp"
#include "screens/level/level_hud.hpp"

namespace velmora {

namespace {

// Indexed by condition id, which also forms the translation key condition_<id>; these texts are
// the English fallback.
constexpr std::array<const char*, 3> kConditionEnglish = {
    "Let no guest leave the line", "Throw no item away", "Leave no guest unserved"};
// Runs parallel to kObjectiveEnglish, both indexed by objectiveId. ObjectiveText checks the range
// against this array alone, so the two must keep the same length.
constexpr std::array<const char*, 4> kObjectiveKeys = {"target_coin", "target_serve",
                                                       "target_happy", "target_checkin"};
constexpr std::array<const char*, 4> kObjectiveEnglish = {
    "Get enough coin:", "Serve guests properly:", "Make guests happy:",
    "Check guests in properly:"};
// Indexed after a range check against kBannerSprites, so it must have at least as many entries as
// that table.
constexpr std::array<const char*, 3> kDifficultyEnglish = {"Normal", "Hard", "Super hard"};

// Without a message bus the message is dropped silently and the caller carries on.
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

// The machine sits on the parent object, so a screen must be a direct child of it; otherwise the
// result is null and Switch only warns.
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

// A missing label is logged and skipped, so one gap in the layout does not stop the rest of a
// screen from being filled in.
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

// The pointer is borrowed from the loop's currentLevel, so use it at once and do not keep it
// across frames. Null means no loop or no level.
const LevelData* LevelScreenState::Level() const {
    const GameController* loop = controller();
    return loop && loop->currentLevel ? loop->currentLevel.get() : nullptr;
}

// Ends in a space so the caller can append the target, as in "Get enough coin: 120"; an unknown id
// gives an empty string.
std::string LevelScreenState::ObjectiveText(int objectiveId) const {
    if (objectiveId < 0 || objectiveId >= static_cast<int>(kObjectiveKeys.size())) {
        return "";
    }
    const auto index = static_cast<std::size_t>(objectiveId);
    return Localized(kObjectiveKeys[index], kObjectiveEnglish[index]) + " ";
}

void LevelScreenState::ShowObjectiveIcon(std::string_view path, const LevelData* level) const {
    engine::GameObject* object = gameObject().FindChild(path);
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (!image) {
        return;
    }
    // No level, or an id outside 0..3, shows the first icon, so the image does not keep the sprite
    // of an earlier showing.
    const int id = level ? level->objectiveId : 0;
    image->sprite =
        LevelHud::kObjectiveSprites[id >= 0 && id < 4 ? static_cast<std::size_t>(id) : 0];
}

void LevelScreenState::ShowConditionIcons(std::string_view path, const LevelData* level) const {
    engine::GameObject* row = gameObject().FindChild(path);
    if (!row) {
        return;
    }
    // Icons by condition id: shown exactly when the level has that condition.
    for (int id = 0; id < LevelHud::kConditions; ++id) {
        if (engine::GameObject* icon = row->FindChild("Condition_" + std::to_string(id))) {
            // Goes through the icons and not the level's list, so icons left on from before are
            // switched off. With conditions 0 and 2, icon 1 is hidden; with no level, all are.
            bool has = false;
            if (level) {
                for (const std::int32_t c : level->conditions) {
                    has = has || c == id;
                }
            }
            icon->SetActive(has);
        }
    }
}

void LevelScreenState::MissingChild(std::string_view path) const {
    engine::Log::Error("screen '", gameObject().name(), "' has no '", std::string(path), "'");
}

void LevelScreenState::RequestInterstitial(InterstitialMoment moment) {
    // Raised before the question is put, because the answer may come inside the OnMoment call.
    // Raised afterwards it would undo that answer, and the leave routines waiting for the advert
    // to close would not get past it.
    interstitialOpen_ = true;
    engine::Ref<LevelScreenState> self(*this);
    // The answer comes on a later frame when an advert shows, at once when none does.
    engine().system<InterstitialPolicy>().OnMoment(moment, [self] {
        // The answer may arrive after this screen is gone, so it goes through the Ref and is
        // ignored when that yields null.
        if (LevelScreenState* state = self.get()) {
            state->interstitialOpen_ = false;
        }
    });
}

// LevelPanelState

void LevelPanelState::Awake() {
    // An Animator already on the object is kept with its own controller and time setting; the
    // defaults are only for panels without one.
    if (!gameObject().GetComponent<engine::Animator>()) {
        auto& animator = gameObject().AddComponent<engine::Animator>();
        animator.controller = "Panel";
        animator.unscaledTime = true;  // panels animate while play is frozen
    }
}

// Derived panels call this near the end of their own OnEnable, so the opening clip starts on a
// filled panel. closing_ must be cleared here, or a panel shown again would ignore its buttons.
void LevelPanelState::OnEnable() {
    closing_ = false;
    PlayClip("Appear");
}

void LevelPanelState::PlayClip(const char* clip) const {
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play(clip);
    }
}

void LevelPanelState::PlaySound(const std::string& clip) const {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlaySfx(clip);
    }
}

// TargetScreen

void TargetScreen::Awake() {
    // The base call supplies the Animator that the opening and closing clips are played on.
    LevelPanelState::Awake();
    OnClick("Window/TargetPlayButton", &TargetScreen::ClickPlay);
}

void TargetScreen::OnEnable() {
    // Holds the level still while the card is up; Finish lets go of it, and so does OnDisable.
    freeze_ = time().Freeze("target", gameObject());
    shownAt_ = time().realtimeSinceStartup();
    // Music and opening sound belong to the first showing; a card shown again leaves the running
    // music alone.
    if (!musicStarted_) {
        musicStarted_ = true;
        if (AudioController* audio = AudioController::Instance(engine())) {
            audio->PlayMusic(musicClip, true);
        }
        PlaySound(openClip);
    }
    SetText("Window/Title", Localized("target_title", "Today's goal"));
    SetText("Window/TargetPlayButton/Label", Localized("play", "Play"));
    const LevelData* level = Level();
    ShowObjectiveIcon("Window/ObjectiveIcon", level);
    ShowConditionIcons("Window/ConditionIcons", level);
    if (!level) {
        SetText("Window/Objective", "");
        SetText("Window/Conditions", "");
    } else {
        SetText("Window/Objective",
                ObjectiveText(level->objectiveId) + std::to_string(level->objective));
        std::string conditions;
        for (const std::int32_t id : level->conditions) {
            // Ids without a text are left out, so conditions 0, 7 and 2 give two lines, with no
            // blank line between them.
            if (id < 0 || id >= static_cast<int>(kConditionEnglish.size())) {
                continue;
            }
            conditions += (conditions.empty() ? "" : "\n") +
                          Localized("condition_" + std::to_string(id),
                                    kConditionEnglish[static_cast<std::size_t>(id)]);
        }
        SetText("Window/Conditions", conditions);
    }
    LevelPanelState::OnEnable();
    // Started last, so the display time counts from a card that is already complete.
    StartRoutine(AutoClose());
}

void TargetScreen::OnDisable() {
    // Covers a card that is hidden by some other way than Finish, which would otherwise leave time
    // frozen.
    freeze_.Release();
}

engine::Routine TargetScreen::AutoClose() {
    // Real seconds, because the card's own freeze holds game time and a wait on that would not
    // end.
    co_await engine::wait::RealSeconds(kShowSeconds);
    ClickPlay();
}

void TargetScreen::ClickPlay() {
    // The button and AutoClose both end here, and the sound plays only for a call that CloseThen
    // accepts.
    if (CloseThen(&TargetScreen::Finish)) {
        PlaySound(closeClip);
    }
}

void TargetScreen::Finish() {
    // Play starts from the card's own signal, before the loop's start and its first play phase.
    Publish(engine(), Message(VekMessageType::OnGamePlay));
    // Let go before the switch, since showing PlayState starts the game loop, which should find
    // time running.
    freeze_.Release();
    Switch("PlayState");
}

// PlayScreen

void PlayScreen::Awake() {
    OnClick("PauseButton", &PlayScreen::ClickPause);
    // Heard while the screen is hidden too: the level may stop while a panel covers it.
    if (MessageManager* bus = MessageManager::instance(engine())) {
        for (const VekMessageType type :
             {VekMessageType::OnGamePlay, VekMessageType::OnGamePause, VekMessageType::OnGameEnd}) {
            bus_.push_back(bus->Subscribe(type, this));
        }
    }
    // Pausing stays off until the first OnGamePlay message, which the goal card sends as it
    // closes.
    SetPauseAllowed(false);
}

// Starts the loop on the first showing only: isPlaying_ stays set, so coming back from pause does
// not start it again. If no loop is found it stays false, and the next showing tries once more.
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

void PlayScreen::Handle(const Message& message) {
    switch (message.type) {
        case VekMessageType::OnGamePlay:
            // ended_ is not cleared again in this class, so an OnGamePlay that follows the level
            // end cannot bring pausing back.
            SetPauseAllowed(!ended_);
            break;
        case VekMessageType::OnGamePause:
            SetPauseAllowed(false);
            break;
        case VekMessageType::OnGameEnd:
            // Pausing through the level end and quitting would turn its result into a loss.
            ended_ = true;
            SetPauseAllowed(false);
            break;
        default:
            break;
    }
}

void PlayScreen::SetPauseAllowed(bool allowed) {
    // Kept apart from the button's state because ClickPause checks it itself, so the rule holds
    // even when the layout has no button to grey out.
    pauseAllowed_ = allowed;
    engine::GameObject* object = gameObject().FindChild("PauseButton");
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) {
        button->SetInteractable(allowed);
    }
}

void PlayScreen::ClickPause() {
    const GameController* loop = controller();
    // The flag follows the bus messages and the phase is the loop's own state; both must agree, so
    // a press between the two changes does nothing.
    if (pauseAllowed_ && loop && loop->phase() == GameController::Phase::Playing) {
        Switch("PauseState");
    }
}

// The stock has to exceed requirement, not just reach it: with 0 a single candy is enough, with 1
// it takes two. A false result means that no effect was started.
bool PlayScreen::OnClickCandyBtn(int requirement) {
    const DataController* data = DataController::Instance(engine());
    if (!data || data->GetBoostQuantity(static_cast<int>(BoostType::Candy)) <= requirement) {
        return false;
    }
    CandyEffect(engine());
    return true;
}

// Same rule as OnClickCandyBtn, tested against the stock of the magic boost.
bool PlayScreen::OnClickMagicBtn(int requirement) {
    const DataController* data = DataController::Instance(engine());
    if (!data || data->GetBoostQuantity(static_cast<int>(BoostType::Magic)) <= requirement) {
        return false;
    }
    MagicHatEffect(engine());
    return true;
}

// PauseScreen

void PauseScreen::Awake() {
    LevelPanelState::Awake();
    OnClick("Window/PauseContinueButton", &PauseScreen::ClickContinue);
    OnClick("Window/PauseQuitButton", &PauseScreen::ClickQuit);
    OnClick("Window/PauseCloseButton", &PauseScreen::OnClickClose);
    OnClick("Window/MusicButton", &PauseScreen::ChangeMusic);
    OnClick("Window/SfxButton", &PauseScreen::ChangeSfx);
    OnClick("Window/VibrationButton", &PauseScreen::ChangeVibration);
    if (engine::GameObject* row = gameObject().FindChild("Window/Boosts")) {
        // Stays empty when the row is missing, which is why the click handlers test boosts before
        // they use it.
        boosts = engine::Ref<BoostToggles>(BuildBoostToggles(*row, true));
    } else {
        MissingChild("Window/Boosts");
    }
}

void PauseScreen::OnEnable() {
    // Released in OnDisable and not by the click handlers, so play stays frozen through the
    // closing animation as well.
    freeze_ = time().Freeze("pause", gameObject());
    // Paired with ReturnToPrevious in OnDisable; a way out that skipped it would leave the
    // currency bar empty.
    engine().system<CurrencyBarLink>().ChangeToEmpty();
    SetText("Window/Title", Localized("pause", "Paused"));
    const LevelData* level = Level();
    SetText("Window/LevelText",
            level ? Localized("level", "Level") + " " + std::to_string(level->id) : "");
    const int difficulty = level ? level->difficulty : 0;
    // A difficulty outside the table, such as -1, uses entry 0 for both the banner and the English
    // fallback text.
    const std::size_t index =
        difficulty >= 0 && difficulty < static_cast<int>(kBannerSprites.size())
            ? static_cast<std::size_t>(difficulty)
            : 0;
    SetText("Window/Banner/DifficultyText",
            Localized("difficulty_" + std::to_string(difficulty), kDifficultyEnglish[index]));
    if (engine::GameObject* banner = gameObject().FindChild("Window/Banner")) {
        if (auto* image = banner->GetComponent<engine::Image>()) {
            image->sprite = kBannerSprites[index];
        }
    }
    SetText("Window/PauseContinueButton/Label", Localized("continue", "Continue"));
    SetText("Window/PauseQuitButton/Label", Localized("quit", "Quit"));
    ShowSwitches();
    LevelPanelState::OnEnable();
    PlaySound(openClip);
    // Turned down after the opening sound has been requested. ResumePlay and GoToQuit both set the
    // volume back to 1, and a new way out of this panel must do so too.
    SetSfxVolume(0);
    RequestInterstitial(InterstitialMoment::Pause);
}

void PauseScreen::OnDisable() {
    freeze_.Release();
    engine().system<CurrencyBarLink>().ReturnToPrevious();
}

void PauseScreen::SetSfxVolume(float volume) const {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->SetSfxVolume(volume);
    }
}

// Reads the settings afresh from the controller, so the pictures show what was really stored and
// not what was pressed. Without a controller all three show as off.
void PauseScreen::ShowSwitches() const {
    const AudioController* audio = AudioController::Instance(engine());
    const std::array<std::pair<const char*, bool>, 3> switches{
        std::pair{"Window/MusicButton/State", audio && audio->Music()},
        std::pair{"Window/SfxButton/State", audio && audio->SFX()},
        std::pair{"Window/VibrationButton/State", audio && audio->Vibration()}};
    for (const auto& [path, on] : switches) {
        engine::GameObject* object = gameObject().FindChild(path);
        if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr) {
            image->sprite = on ? "toggle_on" : "toggle_off";
        }
    }
}

void PauseScreen::ChangeMusic() {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->SetMusic(!audio->Music());
    }
    ShowSwitches();
}

void PauseScreen::ChangeSfx() {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->SetSFX(!audio->SFX());
    }
    ShowSwitches();
}

// The vibration setting is kept by the audio controller too, next to music and effects.
void PauseScreen::ChangeVibration() {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->SetVibration(!audio->Vibration());
    }
    ShowSwitches();
}

void PauseScreen::ClickContinue() {
    // Tested before Lock, so a second press during the closing animation cannot pay again.
    if (closing_) {
        return;
    }
    // Pays for the boosts chosen while paused.
    if (BoostToggles* row = boosts.get()) {
        row->Lock();
    }
    CloseThen(&PauseScreen::ResumePlay);
}

// Resumes play like Continue, but unlocks the boost row instead of locking it, so the boosts
// chosen here are not paid for.
void PauseScreen::OnClickClose() {
    if (closing_) {
        return;
    }
    if (BoostToggles* row = boosts.get()) {
        row->Unlock();
    }
    CloseThen(&PauseScreen::ResumePlay);
}

void PauseScreen::ClickQuit() {
    if (closing_) {
        return;
    }
    // Leaving for the quit question drops the boost choice first, as closing does; a return from
    // there opens the pause panel anew.
    if (BoostToggles* row = boosts.get()) {
        row->Unlock();
    }
    CloseThen(&PauseScreen::GoToQuit);
}

void PauseScreen::ResumePlay() {
    // Sent before the switch; the hidden play screen hears it and allows pausing again. The freeze
    // itself ends in OnDisable, when the switch hides this panel.
    Publish(engine(), Message(VekMessageType::OnGamePlay));
    Publish(engine(), Message(VekMessageType::OnDataChange));
    SetSfxVolume(1);
    Switch("PlayState");
}

// Sends no OnGamePlay, unlike ResumePlay, since play does not go on and pausing must not be
// allowed again.
void PauseScreen::GoToQuit() {
    // Play stays frozen: the quit screen takes its own hold in the same switch.
    Publish(engine(), Message(VekMessageType::OnDataChange));
    SetSfxVolume(1);
    Switch("QuitState");
}

// QuitScreen

void QuitScreen::Awake() {
    LevelPanelState::Awake();
    OnClick("Window/QuitConfirmButton", &QuitScreen::ClickConfirm);
    OnClick("Window/QuitCancelButton", &QuitScreen::ClickCancel);
}

// Takes its own freeze and clears leaving_, so that OnDisable releases the freeze again unless
// this showing ends in a confirmed quit.
void QuitScreen::OnEnable() {
    freeze_ = time().Freeze("quit", gameObject());
    leaving_ = false;
    SetText("Window/Title", Localized("quit_title", "Leave this level?"));
    SetText("Window/QuitConfirmButton/Label", Localized("quit", "Quit"));
    SetText("Window/QuitCancelButton/Label", Localized("back", "Back"));
    const GameController* loop = controller();
    const LevelData* level = Level();
    ShowObjectiveIcon("Window/ObjectiveIcon", level);
    ShowConditionIcons("Window/ConditionIcons", level);
    if (loop && level) {
        // Shows progress against the target, for example "120 / 300".
        SetText("Window/Objective", std::to_string(loop->GetObjectiveGain()) + " / " +
                                        std::to_string(level->objective));
    } else {
        SetText("Window/Objective", "");
    }
    LevelPanelState::OnEnable();
    PlaySound(openClip);
}

void QuitScreen::OnDisable() {
    // Kept while leaving: nothing of the level may move on while the menu loads.
    if (!leaving_) {
        freeze_.Release();
    }
}

// Goes back to the pause panel and not straight to play; that panel takes its own freeze when it
// is shown.
void QuitScreen::ClickCancel() {
    if (!leaving_) {
        CloseThen(&QuitScreen::BackToPause);
    }
}

void QuitScreen::BackToPause() {
    Switch("PauseState");
}

bool QuitScreen::ReputationEventRunning() const {
    return false;
}

void QuitScreen::ClickConfirm() {
    // closing_ is tested as well, so a confirm pressed while a cancel is already closing the panel
    // has no effect.
    if (leaving_ || closing_) {
        return;
    }
    // A running reputation event would ask again here before leaving.
    if (ReputationEventRunning()) {
        engine::Log::Info("quit: the hotel's reputation event is running");
    }
    Leave();
}

// Order matters: stop the loop, count and save the loss, announce it, and only then start the
// closing wait. leaving_ blocks cancel and keeps the freeze, while closing_ blocks another
// confirm.
void QuitScreen::Leave() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    closing_ = true;
    // The level loop is abandoned first, so that it cannot reach its end (and a result) while
    // the menu loads.
    GameController* loop = controller();
    if (loop) {
        loop->StopAllRoutines();
    }
    DataController* data = DataController::Instance(engine());
    if (data && data->gameData) {
        // Stops at the cap instead of counting past it. The save follows even when the count did
        // not change.
        if (data->gameData->lostCount < GameData::kMaxCount) {
            ++data->gameData->lostCount;
        }
        // Needed here because LeaveRoutine loads the lobby with false as its second argument, the
        // form used when saving is already done.
        data->SaveData();
    }
    // Giving up is announced as a lost game. The level in the message is null when there is no
    // loop, so listeners must allow for that.
    Publish(engine(),
            Message::WithLevel(VekMessageType::OnLoseGame, loop ? loop->currentLevel : nullptr));
    PlayClip("Disappear");
    // Has to come before the routine starts, as the routine waits for this very advert to close.
    RequestInterstitial(InterstitialMoment::GiveUp);
    StartAsyncRoutine(LeaveRoutine());
}

engine::Routine QuitScreen::LeaveRoutine() {
    co_await engine::wait::RealSeconds(kCloseSeconds);
    // A give-up advert shows over the closing panel; the menu loads once it is gone.
    co_await engine::wait::Until([this] { return interstitialClosed(); });
    // Looked up again after the waits and not carried over from Leave, since the loop may be gone
    // by now; the event then has an empty level name.
    const GameController* loop = controller();
    if (SceneController* scenes = SceneController::Instance(engine())) {
        scenes->LoadScene(lobbyScene, false);
    } else {
        engine::Log::Warn("quit: no scene controller to go back to the menu");
    }
    engine().system<GameServices>().analytics().LogEvent(
        "track_level", {{"value", std::string("quit")},
                        {"number", std::int64_t{0}},
                        {analytics::kParameterLevelName, loop ? loop->LevelName() : ""}});
}

}  // namespace velmora
