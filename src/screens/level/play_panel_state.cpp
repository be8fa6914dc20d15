/*
 * Runs the panel shown before a level: it displays the current level's data, offers boosts, and
 * starts the level for a heart. BuildPlayPanelState creates the children and stores references to
 * them, and OnEnable fills them again on each showing. Play charges the heart, plays the closing
 * clip and loads the level's scene after a delay; with no hearts it switches to the refill state
 * instead. The starting_ and switching_ flags, reset in OnEnable, keep later clicks from acting on
 * a panel that is already on its way out.
 */
#include "screens/level/play_panel_state.hpp"

#include <stdexcept>
#include <string>

#include "core/scene_controller.hpp"
#include "core/widgets/currency_bar_link.hpp"
#include "core/widgets/message_popup.hpp"
#include "data/boost_type.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "screens/economy/boost_script.hpp"
#include "screens/economy/refill_energy_state.hpp"
#include "screens/level/level_hud.hpp"

namespace velmora {

namespace {

// Indexed with the slot clamped to kTitleBanners, so that array must not grow longer than this
// one.
constexpr std::array<const char*, 3> kDifficultyEnglish{"Normal", "Hard", "Super hard"};
// State names within the panel's machine. The refill name is also used as a child path under the
// machine's object, to reach that state's component before switching.
constexpr const char* kRefillState = "RefillEnergyState";
constexpr const char* kUpgradeState = "UpgradePanelState";
constexpr const char* kOwnState = "PlayPanelState";
// The kinds chosen before a level; the magic hat and the candy are pressed inside it.
constexpr BoostType kPreLevelBoosts[] = {BoostType::MoveSpeed, BoostType::WorkSpeed,
                                         BoostType::DoubleCoin};

// An index outside the array becomes 0, not the nearest end: with a size of 3, 2 stays 2, while 3
// and -1 both give 0.
std::size_t ClampIndex(int value, std::size_t size) {
    return value >= 0 && static_cast<std::size_t>(value) < size ? static_cast<std::size_t>(value)
                                                                : 0;
}

// Logs a missing component and returns an empty reference instead of throwing, so the panel still
// opens without that widget. OnEnable therefore checks each reference before using it.
template <class T>
engine::Ref<T> ComponentAt(engine::GameObject& root, const char* path) {
    engine::GameObject* object = root.FindChild(path);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) {
        engine::Log::Error("the pre-level panel has no '", path, "'");
    }
    return engine::Ref<T>(component);
}

// Keeps only the pre-level kinds of the toggle row and centres what is left.
void KeepPreLevelToggles(BoostToggles& toggles) {
    for (const auto& ref : toggles.toggles) {
        BoostScript* toggle = ref.get();
        if (!toggle) {
            continue;
        }
        bool keep = false;
        for (const BoostType kind : kPreLevelBoosts) {
            keep = keep || toggle->type == kind;
        }
        toggle->gameObject().SetActive(keep);
    }
    auto* row = toggles.gameObject().GetComponent<engine::RectTransform>();
    if (!row) {
        return;
    }
    float left = 0, right = 0;
    // Marks whether a toggle has been measured yet. The first one sets both edges; otherwise the
    // initial zeros would count as part of the span.
    bool any = false;
    for (const auto& ref : toggles.toggles) {
        BoostScript* toggle = ref.get();
        auto* rect = toggle ? toggle->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || !toggle->gameObject().activeSelf()) {
            continue;
        }
        const engine::Rect r = rect->LocalRect();
        left = any ? std::min(left, r.x) : r.x;
        right = any ? std::max(right, r.xMax()) : r.xMax();
        any = true;
    }
    if (any) {
        // Shifts the row by the distance from the middle of the remaining toggles to the row's own
        // centre. With a row centre of 150 and toggles spanning 0 to 200, the middle is 100 and
        // the row moves by 50.
        row->anchoredPosition.x += row->LocalRect().center().x - (left + right) / 2;
    }
}

}  // namespace

// The suffix is added whether or not the hotel is known. Without hotel data, chapter 2 with the
// suffix "X" gives "Hotel_2X".
std::string PlayLevelSceneName(engine::Engine& engine, const LevelData& level) {
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(level.chapter) : nullptr;
    const std::string base = hotel ? hotel->sceneName : "Hotel_" + std::to_string(level.chapter);
    return base + level.suffix;
}

void PlayPanelState::Awake() {
    LevelPanelState::Awake();
    OnClick("Window/PlayButton", &PlayPanelState::OnClickPlay);
    OnClick("Window/UpgradeButton", &PlayPanelState::OnClickUpgrade);
    OnClick("Window/CloseButton", &PlayPanelState::OnClickClose);
    OnClick("Window/Objective", &PlayPanelState::OnClickObjective);
}

void PlayPanelState::OnEnable() {
    // The same component is shown again and again, and OnClickPlay, OnClickUpgrade and the refill
    // switch leave these flags set, so each showing has to clear them.
    starting_ = false;
    switching_ = false;
    tooltip_.clear();
    const LevelDataController* levels = LevelDataController::Instance(engine());
    // Kept so that the objective's tooltip describes the level on display. OnClickPlay reads
    // currentLevel afresh, as it may have changed since.
    shown_ = levels ? levels->currentLevel : nullptr;
    const LevelData* level = shown_.get();
    const int difficulty = level ? level->difficulty : 0;
    const std::size_t banner = ClampIndex(difficulty, kTitleBanners.size());
    if (engine::Image* image = titleBanner.get()) {
        image->sprite = kTitleBanners[banner];
    }
    if (engine::Text* text = difficultyText.get()) {
        // The key uses the raw difficulty and the English fallback the clamped one: difficulty 5
        // looks up "difficulty_5" and falls back to "Normal".
        text->text =
            Localized("difficulty_" + std::to_string(difficulty), kDifficultyEnglish[banner]);
    }
    if (engine::Text* text = levelText.get()) {
        text->text = Localized("level", "Level") + " " + std::to_string(level ? level->id : 0);
    }
    if (engine::Image* image = objectiveIcon.get()) {
        const int id = level ? level->objectiveId : 0;
        image->sprite =
            LevelHud::kObjectiveSprites[ClampIndex(id, LevelHud::kObjectiveSprites.size())];
    }
    if (engine::Text* text = objectiveText.get()) {
        text->text = std::to_string(level ? level->objective : 0);
    }
    // The slot number is the condition's id, so an id in the level's data that has no slot is not
    // shown. Every icon is set either way, which clears those of the level shown before.
    for (std::size_t id = 0; id < conditions.size(); ++id) {
        bool has = false;
        if (level) {
            for (const std::int32_t c : level->conditions) {
                has = has || c == static_cast<int>(id);
            }
        }
        if (engine::GameObject* icon = conditions[id].get()) {
            icon->SetActive(has);
        }
    }
    SetText("Window/PlayButton/Label", Localized("play", "Play"));
    SetText("Window/UpgradeButton/Label", Localized("upgrade", "Upgrade"));
    SetText("Window/BoostsLabel", Localized("choose_boosts", "Boosts"));
    // Comes after the widgets are filled, so the panel appears with this level's content already
    // in place.
    LevelPanelState::OnEnable();
    PlaySound(openClip);
    engine().system<CurrencyBarLink>().ChangeToEmpty();
}

void PlayPanelState::OnDisable() {
    // Undoes the ChangeToEmpty made in OnEnable. The two must stay paired, or the currency bar
    // would not come back to what it showed before the panel.
    engine().system<CurrencyBarLink>().ReturnToPrevious();
}

// Nothing is charged until the services and a level are known to exist and the level is still
// unpassed. After that the heart is settled before the scene load is scheduled.
void PlayPanelState::OnClickPlay() {
    if (Busy()) {
        return;
    }
    LevelDataController* levels = LevelDataController::Instance(engine());
    DataController* data = DataController::Instance(engine());
    if (!levels || !data || !data->gameData || !levels->currentLevel) {
        return;
    }
    const auto level = levels->currentLevel;
    // The level may have been passed since the panel opened (every level done): nothing to play.
    if (levels->IsCompleted(level->chapter, level->id)) {
        engine::Log::Info("the pre-level panel's level ", level->chapter, "_", level->id,
                          " is already passed");
        OnClickClose();
        return;
    }
    // Unlimited hearts are tested first, so a player with 0 hearts can still start while they
    // last, and none is deducted. Otherwise 3 hearts become 2 and heartSpent is true; with 0 the
    // refill state opens and heartSpent keeps its old value.
    if (data->UnlimitedHeartDuration() > 0) {
        levels->heartSpent = false;
    } else if (data->Heart() <= 0) {
        engine::ScreenMachine* sub = machine();
        engine::GameObject* refill = sub ? sub->gameObject().FindChild(kRefillState) : nullptr;
        if (auto* panel = refill ? refill->GetComponent<RefillEnergyState>() : nullptr) {
            // Tells the refill panel which state to come back to. It must be set before the switch
            // below.
            panel->returnState = kOwnState;
        }
        switching_ = true;
        Switch(kRefillState);
        return;
    } else {
        data->SetHeart(data->Heart() - 1);
        levels->heartSpent = true;
    }
    // From here OnClickClose does nothing, so the panel cannot be closed while StartLevel waits
    // with the heart already taken.
    starting_ = true;
    PlayClip("Disappear");
    // The scene name is worked out now, so a change of currentLevel during the delay cannot
    // redirect the load.
    StartRoutine(
        StartLevel(engine::Ref<PlayPanelState>(*this), PlayLevelSceneName(engine(), *level)));
}

// Both parameters are taken by value because the routine goes on after OnClickPlay has returned; a
// reference to the temporary name would dangle after the wait. The wait counts real time, so
// frozen play does not hold it up.
engine::Routine PlayPanelState::StartLevel(engine::Ref<PlayPanelState> self,
                                           std::string sceneName) {
    co_await engine::wait::RealSeconds(kLoadDelaySeconds);
    if (SceneController* scenes = SceneController::Instance(self->engine())) {
        scenes->LoadScene(sceneName, false, true, true);
    }
}

void PlayPanelState::OnClickUpgrade() {
    if (Busy()) {
        return;
    }
    switching_ = true;
    Switch(kUpgradeState);
}

void PlayPanelState::OnClickClose() {
    // Only these two flags are tested here, since CloseThen itself ignores a press while a close
    // is running.
    if (starting_ || switching_) {
        return;
    }
    // Closed runs after "Disappear" has had kCloseSeconds, 0.25 s of real time, and only if the
    // panel still exists.
    CloseThen(&PlayPanelState::Closed);
}

void PlayPanelState::Closed() {
    if (engine::ScreenMachine* sub = machine()) {
        sub->SwitchState(0);
    }
}

void PlayPanelState::OnClickObjective() {
    const LevelData* level = shown_.get();
    if (!level || Busy()) {
        return;
    }
    // The pattern's {0} takes the objective's amount: an amount of 40 with the fallback pattern
    // reads "40 description".
    const std::string pattern =
        Localized("objective_" + std::to_string(level->objectiveId), "{0} description");
    const engine::GameObject* icon = objectiveIcon ? &objectiveIcon->gameObject() : nullptr;
    ShowTooltip(icon, engine::Localization::Format(pattern, {std::to_string(level->objective)}));
}

void PlayPanelState::OnClickCondition(int conditionId) {
    // The range check has to precede the cast below, where a negative id would turn into a huge
    // index.
    if (Busy() || conditionId < 0 || conditionId >= static_cast<int>(conditions.size())) {
        return;
    }
    const engine::GameObject* icon = conditions[static_cast<std::size_t>(conditionId)].get();
    ShowTooltip(icon, Localized("tut_condition_" + std::to_string(conditionId), "description"));
}

void PlayPanelState::ShowTooltip(const engine::GameObject* at, const std::string& message) {
    tooltip_ = message;
    engine::Vec2 position{};
    const auto* own = gameObject().GetComponent<engine::RectTransform>();
    const auto* rect = at ? at->GetComponent<engine::RectTransform>() : nullptr;
    // The popup is placed relative to this panel's centre: an icon centred at (300, 500) on a
    // panel centred at (200, 400) gives (100, 100). Without an icon or either rectangle the offset
    // stays zero and the message still shows.
    if (own && rect) {
        const engine::Vec2 centre = rect->CanvasRect().center();
        const engine::Vec2 origin = own->CanvasRect().center();
        position = {centre.x - origin.x, centre.y - origin.y};
    }
    MessagePopup::Spawn(gameObject(), position, message);
}

// A missing layout throws, while a missing widget only leaves its reference empty. The children
// are built before the component is added, so the button paths looked up in Awake exist whenever
// it runs.
PlayPanelState& BuildPlayPanelState(engine::GameObject& state) {
    const auto layout = state.engine().assets().Load(PlayPanelState::kLayout);
    if (!layout) {
        throw std::runtime_error(std::string("the lobby layout ") + PlayPanelState::kLayout +
                                 " is missing");
    }
    engine::UiLayout::BuildChildren(state, layout->text);
    auto& panel = state.AddComponent<PlayPanelState>();
    panel.objectiveText = ComponentAt<engine::Text>(state, "Window/Objective/Amount");
    panel.objectiveIcon = ComponentAt<engine::Image>(state, "Window/Objective/Icon");
    panel.levelText = ComponentAt<engine::Text>(state, "Window/LevelText");
    panel.difficultyText = ComponentAt<engine::Text>(state, "Window/Banner/DifficultyText");
    panel.titleBanner = ComponentAt<engine::Image>(state, "Window/Banner");
    for (std::size_t id = 0; id < panel.conditions.size(); ++id) {
        const std::string path = "Window/Conditions/Condition_" + std::to_string(id);
        // A missing icon leaves an empty slot without a log entry; OnEnable and the listener loop
        // below skip it.
        panel.conditions[id] = engine::Ref<engine::GameObject>(state.FindChild(path));
    }
    engine::Ref<PlayPanelState> self(panel);
    for (std::size_t id = 0; id < panel.conditions.size(); ++id) {
        engine::GameObject* icon = panel.conditions[id].get();
        auto* button = icon ? icon->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            continue;
        }
        // OnClick accepts only methods without arguments, so these listeners are added by hand.
        // Each captures its id by value, and checks the panel reference because the click may come
        // after the panel is gone.
        button->onClick
            .AddListener([self, id] {
                if (PlayPanelState* panel = self.get()) {
                    panel->OnClickCondition(static_cast<int>(id));
                }
            })
            .Release();
    }
    // The boost row is optional. Its toggles have to be built before the in-level kinds can be
    // hidden and the rest centred.
    if (engine::GameObject* row = state.FindChild("Window/Boosts")) {
        BoostToggles& toggles = BuildBoostToggles(*row, false);
        KeepPreLevelToggles(toggles);
        panel.boosts = engine::Ref<BoostToggles>(toggles);
    }
    return panel;
}

}  // namespace velmora
