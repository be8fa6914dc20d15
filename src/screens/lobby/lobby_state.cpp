/*
 * Runs the lobby's hub screen. OnEnable brings the level data, the island, the play button and the
 * progress box up to date and then starts the arrival; Awake, Start and Update look after energy,
 * music and the idle hint. Buttons lead to states on the two panel machines, directly or under a
 * fog that covers the screen while an island or panel is swapped. The fog changes share fogBusy_
 * and fogRoutine_, so that one runs at a time and SwitchSub opens nothing meanwhile. The routines
 * wait in real seconds, so they go on while the game is frozen.
 */
#include "screens/lobby/lobby_state.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio_controller.hpp"
#include "core/message_manager.hpp"
#include "core/utils.hpp"
#include "core/widgets/button_effect.hpp"
#include "data/data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/player_classify_controller.hpp"
#include "engine/app/application_events.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_router.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "online/game_services.hpp"
#include "screens/economy/energy.hpp"
#include "screens/lobby/lobby_effect.hpp"
#include "screens/lobby/lobby_hook_states.hpp"
#include "screens/lobby/world_map_controller.hpp"

namespace velmora {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) {
        o->SetActive(shown);
    }
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace

// Scene set-up and the hub's own behaviour. The arrival sequence and the play button live in
// lobby_arrival.cpp and lobby_play.cpp.

LobbyState* LobbyState::Find(engine::Engine& engine) {
    const engine::Scene* scene = engine.scenes().activeScene();
    if (!scene) {
        return nullptr;
    }
    engine::GameObject* object = scene->Find(kObjectPath);
    return object ? object->GetComponent<LobbyState>() : nullptr;
}

void LobbyState::Awake() {
    // Both listeners hold a Ref and test it, and their handles are kept in members. Coming back to
    // the application refills energy before the notice is worked out, as in Start; a press
    // anywhere restarts the idle count for the play hint.
    engine::Ref<LobbyState> self(*this);
    appEvents_ = engine().system<engine::ApplicationEvents>().onEvent.AddListener(
        [self](engine::ApplicationEvent event) {
            if (event == engine::ApplicationEvent::Returned) {
                if (LobbyState* lobby = self.get()) {
                    lobby->CatchUpEnergy();
                    lobby->ScheduleFullEnergyNotice();
                }
            }
        });
    presses_ = engine().system<engine::InputRouter>().onPress.AddListener([self](engine::Vec2) {
        if (LobbyState* lobby = self.get()) {
            lobby->inactiveSeconds_ = 0;
        }
    });
}

void LobbyState::Start() {
    CatchUpEnergy();
    ScheduleFullEnergyNotice();
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlayMusic(musicClip, true);
    }
    ShowLobbyBar();
}

void LobbyState::CatchUpEnergy() {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    const double now = data->NowStamp();
    energy::CatchUpHearts(*data, now);
    energy::RunDownUnlimited(*data, now);
}

void LobbyState::ScheduleFullEnergyNotice() {
    const DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData || data->Heart() >= DataController::kMaxHearts) {
        // -1 stands for no notice due. Run CatchUpEnergy before this method, or the heart count
        // tested here is out of date.
        fullEnergyNoticeSeconds_ = -1;
        return;
    }
    // Notifications are not built yet: the lobby works out when the bar will be full (the part of
    // the running period already elapsed counts) and keeps it for the notification service,
    // which would cancel notice 1 and schedule "1_Full_Energy" for that moment.
    fullEnergyNoticeSeconds_ = energy::SecondsUntilFull(*data, data->NowStamp());
    engine::Log::Debug("lobby: the full-energy notice would be due in ", fullEnergyNoticeSeconds_,
                       " s");
}

void LobbyState::OnEnable() {
    StartRoutine(FreezeGuard(engine::Ref<LobbyState>(*this)));
    Show(blockRayCast, false);
    Show(fog, false);
    LevelDataController* levels = LevelDataController::Instance(engine());
    if (levels) {
        // Boost selections never survive a return to the hub.
        levels->boosts.clear();
        // The current level decides which hotel is shown, so it has to exist before worldIndex is
        // taken from its chapter. Without level data the hub falls back to hotel 1 and level 0.
        if (!levels->currentLevel) {
            levels->InitCurrentLevel();
        }
        if (levels->currentLevel) {
            levels->worldIndex = levels->currentLevel->chapter;
        }
    }
    const int hotel = levels ? levels->worldIndex : 1;
    const int levelId = levels && levels->currentLevel ? levels->currentLevel->id : 0;
    // In hotel 1 the hotel button appears from level 9; in hotel 2 the dress room appears from
    // level 11. SetUIActive sets both again from the number of passed levels, so the later call
    // decides.
    Show(switchWorldBtn, hotel >= 2 || (hotel == 1 && levelId > 8));
    Show(dressRoomIcon, hotel >= 3 || (hotel == 2 && levelId > 10));
    ReportUserProperties(hotel, levelId);
    RecordDayPlayed();
    ChangeWorld(hotel);
    InitProgressBox();
    Show(newVerNoti, SettingState::HasNewerVersion());
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessageWithDelay(Message(VekMessageType::OnGoToHomeScreen), 1.0f);
    }
    // Cleared before the arrival starts; done afterwards, this would wipe out a hint that
    // CheckForInactive had armed on the way.
    inactiveSeconds_ = 0;
    hintArmed_ = false;
    BeginArrival();
    StartRoutine(SideArrows(engine::Ref<LobbyState>(*this)));
}

void LobbyState::OnDisable() {
    hintArmed_ = false;
    // A fog change stops with the hub: it must not leave the screen covered.
    if (fogBusy_) {
        SetFog(false);
        fogBusy_ = false;
    }
    // The handle is dropped so that the next fog change does not try to stop a routine from this
    // visit.
    fogRoutine_ = 0;
    // As a scene change does: pop-ups queued in the lobby's last moments never leak into what
    // comes next.
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnChangeScene));
    }
}

void LobbyState::Update() {
    if (!hintArmed_) {
        return;
    }
    // Unscaled time keeps the count going while the game is frozen. With a hintStamp_ of 3 the
    // hint appears after more than 5 seconds without a press; disarming first makes it appear once
    // per call of CheckForInactive.
    inactiveSeconds_ += time().unscaledDeltaTime();
    if (inactiveSeconds_ > hintStamp_ + 2) {
        hintArmed_ = false;
        SpawnPlayHint();
    }
}

void LobbyState::ReportUserProperties(int hotel, int levelId) {
    IAnalyticsService& analytics = engine().system<GameServices>().analytics();
    analytics.SetUserProperty("hotel", std::to_string(hotel));
    analytics.SetUserProperty("player_level",
                              std::to_string(hotel) + "_" + std::to_string(levelId));
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(engine());
    analytics.SetUserProperty(
        "paying_type", "t" + std::to_string(classify ? classify->GetPlayerClassifyLevel() : 0));
    const DataController* data = DataController::Instance(engine());
    if (data && data->gameData) {
        const double localStamp =
            static_cast<double>(time().LocalNow().micros() - Utils::StampEpoch().micros()) / 1e6;
        // Counts whole spans of 86400 seconds since the first-day stamp, rounded down: 172000
        // seconds are 1 day, 173000 are 2. A clock set back before that stamp gives a negative
        // number.
        const double days = std::floor((localStamp - data->gameData->firstDayTimeStamp) / 86400);
        analytics.SetUserProperty("retent_type", std::to_string(static_cast<long long>(days)));
    }
}

std::int32_t LobbyState::DayKey(const engine::DateTime& localNow) {
    // Year 2000, month 3 and day 9 make 20000000 + 300 + 9 = 20000309, so each calendar day has
    // its own key and later days have larger ones.
    return localNow.Year() * 10000 + localNow.Month() * 100 + localNow.Day();
}

bool LobbyState::RecordDayPlayed() {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return false;
    }
    const std::int32_t key = DayKey(time().LocalNow());
    auto& days = data->gameData->dayPlayed;
    // A day already listed ends here, so the list's size is the number of distinct days played,
    // not a streak.
    if (std::find(days.begin(), days.end(), key) != days.end()) {
        return false;
    }
    days.push_back(key);
    data->SaveData();
    engine().system<GameServices>().analytics().SetUserProperty("days_played",
                                                                std::to_string(days.size()));
    // Hook: attribution is not built yet; it would be told of the retention day here.
    engine::Log::Debug("lobby: retention day ", days.size());
    return true;
}

void LobbyState::ChangeWorld(int index) {
    LevelDataController* levels = LevelDataController::Instance(engine());
    // With no zone yet, island is null and one gets built. An island that already shows this hotel
    // is kept, and only the play button and the marks below are refreshed.
    WorldMapController* island =
        activeZone ? activeZone->GetComponent<WorldMapController>() : nullptr;
    if (!island || island->worldId() != index) {
        if (levels) {
            levels->worldIndex = index;
        }
        if (engine::GameObject* old = activeZone.get()) {
            // Hidden before it is destroyed, so the old island cannot show next to the new one
            // even if the removal takes effect later.
            old->SetActive(false);
            engine().Destroy(old);
        }
        activeZone = {};
        if (engine::GameObject* parent = worldCanvas.get()) {
            WorldMapController& built = BuildIsland(*parent, index);
            for (const auto& layer : parallax) {
                if (engine::RectTransform* rect = layer.first.get()) {
                    built.AddParallaxLayer(*rect, layer.second);
                }
            }
            activeZone = engine::Ref<engine::GameObject>(built.gameObject());
        }
    }
    const int done = levels ? levels->GetLatestLevelDoneByHotel(index) : 0;
    const int total = levels ? levels->GetTotalHotelLevels(index) : 0;
    // Also taken when there is no level data and for a hotel without levels, where 0 done of 0
    // counts as finished. currentLevel stays as it was in this branch.
    if (!levels || done >= total) {
        if (engine::Text* text = levelText.get()) {
            text->text = engine().system<engine::Localization>().Get("coming_soon", "Coming Soon");
        }
        UpdatePlayButtonImage(false);
    } else {
        // currentLevel is set before the label and the image, as both read it. When no next level
        // is found, the previous one is kept.
        if (auto next = levels->GetNextIncompletedLevel(index, false)) {
            levels->currentLevel = next;
        }
        if (engine::Text* text = levelText.get()) {
            text->text = levels->currentLevel ? LevelLabel(levels->currentLevel->id) : "";
        }
        UpdatePlayButtonImage(true);
    }
    // Reputation events are not built yet: no other hotel has one running.
    Show(reputationNotiWorld, false);
    UpdateReputationButton(0);
    UpdateReputationNotiButton(0);
}

std::string LobbyState::LevelLabel(int levelId) const {
    return PlayButtonLevelText(engine(), levelId);
}

void LobbyState::UpdatePlayButtonImage(bool isActive) {
    engine::GameObject* play = playBtn.get();
    if (!play) {
        return;
    }
    playActive_ = isActive;
    auto* image = play->GetComponent<engine::Image>();
    const auto* effect = play->GetComponent<ButtonEffect>();
    // The effect's own materials are used when its list reaches the slot: 0 for active, 2 for
    // disabled. With only two materials a disabled button falls back to Material::Disabled.
    const std::size_t slot = isActive ? 0 : 2;
    if (image) {
        if (effect && effect->effects.size() > slot) {
            image->material = effect->effects[slot];
        } else {
            image->material = isActive ? engine::Material::Normal() : engine::Material::Disabled();
        }
    }
    if (auto* button = play->GetComponent<engine::Button>()) {
        button->SetInteractable(isActive);
    }
    if (isActive && image) {
        const LevelDataController* levels = LevelDataController::Instance(engine());
        const int difficulty =
            levels && levels->currentLevel ? levels->currentLevel->difficulty : 0;
        // A difficulty outside the list takes the nearest icon: with three icons, -1 gives 0 and 7
        // gives 2. A disabled button keeps the picture it had.
        if (!playIcons.empty()) {
            image->sprite = playIcons[static_cast<std::size_t>(
                std::clamp(difficulty, 0, static_cast<int>(playIcons.size()) - 1))];
        }
    }
}

void LobbyState::UpdateReputationButton(int isBeforePropReaching) {
    // Hook: the reputation event is not built yet, so there is never a record to show.
    (void)isBeforePropReaching;
    Show(reputationBtn, false);
}

void LobbyState::UpdateReputationNotiButton(int isBeforePropReaching) {
    // Hook: the reputation event is not built yet; its unlock notice stays hidden.
    (void)isBeforePropReaching;
    Show(reputationNotiBtn, false);
}

void LobbyState::SetUIActive(bool isActive) {
    uiActive_ = isActive;
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const int passed = levels ? levels->GetCurrentTotalPassedLevel() : 0;
    Show(settingBtn, isActive);
    Show(playBtn, isActive);
    Show(progressBox, isActive);
    Show(leftSideBtns, isActive);
    Show(upgradeBtn, isActive);
    Show(shopIcon, isActive);
    // The thresholds count levels passed in total: free gems from 6, the hotel button from 9, the
    // dress room from 10.
    Show(freeGemBtn, isActive && passed > 5);
    // Adverts from the house need a connection; the game has no connection check yet, so the
    // house-ads icon stays hidden.
    Show(houseAdsIcon, false);
    Show(switchWorldBtn, isActive && passed > 8);
    Show(dressRoomIcon, isActive && passed > 9);
    if (!isActive) {
        Show(leftSideArrowUp, false);
        Show(leftSideArrowDown, false);
        Show(leftSideBg, false);
    }
}

void LobbyState::CheckForInactive(double initStamp) {
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const int passed = levels ? levels->GetCurrentTotalPassedLevel() : 0;
    if (passed < 2 || passed > 5) {
        return;
    }
    // A duration, not a clock time: inactiveSeconds_ restarts at 0, and Update compares it with
    // this value plus 2. Only players with 2 to 5 passed levels get this far.
    hintStamp_ = initStamp;
    inactiveSeconds_ = 0;
    hintArmed_ = true;
}

void LobbyState::SpawnPlayHint() {
    engine::GameObject* play = playBtn.get();
    // While the earlier hint object lives, no second one is added. As a child of the play button,
    // the hint is hidden along with it.
    if (!play || playHint) {
        return;
    }
    engine::GameObject& hint = play->CreateChild("PlayHint");
    if (suggestPlayTut) {
        suggestPlayTut(hint);
    }
    playHint = engine::Ref<engine::GameObject>(hint);
}

// Buttons

void LobbyState::OnClickUpgrade() {
    SwitchSub("UpgradePanelState");
}

void LobbyState::OnClickSetting() {
    SwitchSub("SettingState");
}

void LobbyState::OnClickFreeGem() {
    SwitchSub("FreeGemState");
}

void LobbyState::OnClickChangeWorld() {
    ChangeStateWithFogEffect("SelectHotelState");
}

void LobbyState::OnClickDressRoom() {
    // Hook: the dress room is not built yet; its panel would open here at the origin.
    engine::Log::Info("lobby: the dress room is not built yet");
}

void LobbyState::OnClickReputationEvent() {
    // Hook: the reputation event is not built yet; its main panel would open here.
    engine::Log::Info("lobby: the reputation event is not built yet");
}

void LobbyState::OnClickReputationNoti() {
    // Hook: the reputation event is not built yet; its unlock notice would open here.
    engine::Log::Info("lobby: the reputation event is not built yet");
}

void LobbyState::OnClickShop() {
    if (engine::ScreenMachine* machine = sub2StateMachine.get()) {
        machine->SwitchState("ShopState");
    }
}

void LobbyState::SwitchSub(const std::string& state) {
    // Index 0 is the empty state. A panel opened while the fog runs could be replaced when the fog
    // change makes its own switch.
    if (engine::ScreenMachine* machine = subStateMachine.get()) {
        // A panel already open keeps the hub's buttons from opening another over it.
        if (machine->currentIndex() != 0 || fogBusy_) {
            return;
        }
        machine->SwitchState(state);
    }
}

// The fog

void LobbyState::SetFog(bool shown) {
    Show(fog, shown);
    Show(blockRayCast, shown);
    engine::GameObject* f = fog.get();
    auto* group = f ? f->GetComponent<engine::CanvasGroup>() : nullptr;
    if (group) {
        // A fade still running would overwrite the alpha set here. Showing starts from 0 and fades
        // to 1; hiding drops to 0 without a fade, because FogClears has already faded the fog out
        // or OnDisable needs it gone at once.
        engine().system<engine::Tweens>().KillTweensOf(*group);
        group->alpha = 0;
    }
    if (shown) {
        FadeFog(1);
    }
}

void LobbyState::FadeFog(float alpha) {
    engine::GameObject* f = fog.get();
    if (auto* group = f ? f->GetComponent<engine::CanvasGroup>() : nullptr) {
        auto& tweens = engine().system<engine::Tweens>();
        tweens.KillTweensOf(*group);
        tweens.FadeTo(*group, alpha, kFogFadeSeconds).SetUnscaled();
    }
}

engine::Routine LobbyState::FogClears(engine::Ref<LobbyState> self) {
    // The fade takes the last kFogFadeSeconds, so waiting out the rest first makes the whole step
    // last kFogSeconds. That needs kFogSeconds to be no smaller than the fade.
    co_await engine::wait::RealSeconds(kFogSeconds - kFogFadeSeconds);
    self->FadeFog(0);
    co_await engine::wait::RealSeconds(kFogFadeSeconds);
}

void LobbyState::ChangeWorldWithDelay(int index) {
    // Stopping the earlier routine keeps two changes from swapping and clearing under the same
    // fog. The new one runs from its beginning and sets fogBusy_ again.
    if (fogRoutine_) {
        StopRoutine(fogRoutine_);
    }
    fogRoutine_ = StartRoutine(FogChangeWorld(engine::Ref<LobbyState>(*this), index));
}

void LobbyState::ChangeStateWithFogEffect(const std::string& subState) {
    if (fogRoutine_) {
        StopRoutine(fogRoutine_);
    }
    fogRoutine_ = StartRoutine(FogChangeState(engine::Ref<LobbyState>(*this), subState));
}

engine::Routine LobbyState::FogChangeWorld(engine::Ref<LobbyState> self, int index) {
    // The change lasts twice kFogSeconds, with the swap in the middle while the fog covers the
    // hub. An open panel is shut under the same cover.
    self->fogBusy_ = true;
    self->SetFog(true);
    co_await engine::wait::RealSeconds(kFogSeconds);
    self->ChangeWorld(index);
    if (engine::ScreenMachine* machine = self->subStateMachine.get()) {
        machine->SwitchState(0);
    }
    co_await FogClears(self);
    self->SetFog(false);
    self->fogBusy_ = false;
    self->fogRoutine_ = 0;
    self->BeginArrival();
}

engine::Routine LobbyState::FogChangeState(engine::Ref<LobbyState> self, std::string subState) {
    // Set before the first wait, not together with the fog, so that SwitchSub refuses other panels
    // during kFogDelaySeconds too.
    self->fogBusy_ = true;
    co_await engine::wait::RealSeconds(kFogDelaySeconds);
    self->SetFog(true);
    co_await engine::wait::RealSeconds(kFogSeconds);
    if (engine::ScreenMachine* machine = self->subStateMachine.get()) {
        machine->SwitchState(subState);
    }
    co_await FogClears(self);
    self->SetFog(false);
    self->fogBusy_ = false;
    self->fogRoutine_ = 0;
}

engine::Routine LobbyState::FreezeGuard(engine::Ref<LobbyState> self) {
    // Real seconds, since a scaled wait would never end at time scale 0, which is what the next
    // step undoes.
    co_await engine::wait::RealSeconds(kFreezeGuardSeconds);
    self->time().SetTimeScale(1);
    // During a fog change the blocker belongs to the fog, and SetFog(false) lifts it at the end.
    if (!self->fogBusy_) {
        Show(self->blockRayCast, false);
    }
}

// The side list

int LobbyState::ActiveSideButtons() const {
    const engine::GameObject* list = leftSideBtns.get();
    const engine::GameObject* content = list ? list->FindChild("Content") : nullptr;
    if (!content) {
        return 0;
    }
    int count = 0;
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        count += content->child(i).activeSelf() ? 1 : 0;
    }
    return count;
}

void LobbyState::LayOutSideButtons() {
    engine::GameObject* list = leftSideBtns.get();
    engine::GameObject* content = list ? list->FindChild("Content") : nullptr;
    if (!content) {
        return;
    }
    // The visible buttons stack from the top without gaps.
    float y = kSidePadding;
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        engine::GameObject& button = content->child(i);
        if (!button.activeSelf()) {
            continue;
        }
        if (auto* rect = button.GetComponent<engine::RectTransform>()) {
            // With a padding of 10, a spacing of 6 and two buttons 80 high, the buttons land at 10
            // and 96 and y ends at 182. The content below then gets 182 - 6 + 10 = 186, the last
            // spacing being swapped for the bottom padding.
            rect->anchoredPosition = {0, y};
            y += rect->sizeDelta.y + kSideSpacing;
        }
    }
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
        const auto* viewport = list->GetComponent<engine::RectTransform>();
        // The content is never shorter than the viewport, so a short list still fills it.
        const float minimum = viewport ? viewport->size().y : 0;
        rect->sizeDelta.y = std::max(minimum, y - kSideSpacing + kSidePadding);
    }
}

void LobbyState::RefreshSideArrows() {
    // Laid out first, so that the content's height is right before the scroll position is touched.
    LayOutSideButtons();
    const bool scrolls = ActiveSideButtons() > 2;
    const bool shown = scrolls && Shown(leftSideBtns);
    Show(leftSideArrowUp, shown);
    Show(leftSideArrowDown, shown);
    Show(leftSideBg, shown);
    if (engine::ScrollRect* scroll = sideScroll.get()) {
        // Up to two buttons need no scrolling. The list goes back to its start before the scroll
        // is switched off, or it could be left standing at its last position.
        if (!scrolls) {
            scroll->SetNormalizedPosition({0, 0});
        }
        scroll->SetEnabled(scrolls);
    }
    sideArrowsShown_ = shown;
}

engine::Routine LobbyState::SideArrows(engine::Ref<LobbyState> self) {
    co_await engine::wait::RealSeconds(0.1);
    while (true) {
        // Several methods switch these buttons on and off without reporting it, so the list is
        // laid out afresh every 0.25 seconds.
        self->RefreshSideArrows();
        co_await engine::wait::RealSeconds(0.25);
    }
}

void LobbyState::ScrollSide(int direction) {
    if (engine::ScrollRect* scroll = sideScroll.get()) {
        // Each press moves half the range, so from 0 the stops are 0, 0.5 and 1. The clamp makes
        // further presses at either end do nothing.
        const float y =
            std::clamp(scroll->verticalNormalizedPosition() + 0.5f * direction, 0.f, 1.f);
        scroll->SetNormalizedPosition({0, y});
    }
}

void LobbyState::BeginArrival() {
    StartArrival();
}

void LobbyState::InitProgressBox() {
    if (LobbyEffect* effect = lobbyEffect.get()) {
        effect->InitProgressBar();
    }
}

void LobbyState::ShowLobbyBar() {
    if (showLobbyBar) {
        showLobbyBar();
    }
}

}  // namespace velmora
