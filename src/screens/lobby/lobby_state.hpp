#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class DateTime;
class RectTransform;
class ScreenMachine;
class ScrollRect;
class Text;
class Image;
}  // namespace engine

namespace velmora {

class LobbyEffect;
struct LevelData;

// The lobby's hub: the island of the hotel on show, the play button with the next level's number,
// the ten-level progress box and the side buttons. It is the one state of the lobby's main screen
// machine; panels open as states of the secondary machine ("SubCanvas/SubStateMachine":
// "EmptyState" first, "PlayPanelState", "UpgradePanelState", "RefillEnergyState",
// "SettingState", "FreeGemState", "SelectHotelState", "NewHotelState", "ComingSoonState") and
// the shop on "Sub2Canvas/Sub2StateMachine".
//
// Each time it becomes active it settles the level just played and runs the arrival sequence,
// which offers one after another what the player has earned (lobby_arrival.cpp). The hotel on
// show is LevelDataController::worldIndex.
class LobbyState : public engine::Component {
public:
    static constexpr double kFreezeGuardSeconds = 3;  // real time
    static constexpr double kFogSeconds = 0.667;      // real time, each half of a fog change
    static constexpr double kHintAfterSeconds = 2;    // the play hint's initStamp
    static constexpr double kStepGapSeconds = 0.1;    // real time between arrival steps
    static constexpr double kFogDelaySeconds = 0.1;   // real time before a state change's fog
    static constexpr double kFogFadeSeconds = 0.25;   // real time the fog takes to come or go
    static constexpr float kSidePadding = 6;          // canvas units above the first side button
    static constexpr float kSideSpacing = 20;         // canvas units between side buttons
    // Where the lobby's component sits in the "Menu" scene.
    static constexpr const char* kObjectPath = "LobbyCanvas/MainStateMachine/LobbyState";

    // Scene references, set by the scene builder.
    engine::Ref<engine::GameObject> worldCanvas;  // parent of the island on show
    engine::Ref<engine::GameObject> activeZone;   // the island on show (a WorldMapController)
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> progressBox;
    engine::Ref<engine::GameObject> switchWorldBtn, upgradeBtn, freeGemBtn, dressRoomIcon, shopIcon,
        settingBtn, houseAdsIcon;
    engine::Ref<engine::GameObject> reputationBtn, reputationNotiBtn, reputationNotiWorld,
        newVerNoti;
    engine::Ref<engine::GameObject> leftSideBtns, leftSideArrowUp, leftSideArrowDown, leftSideBg;
    engine::Ref<engine::GameObject> blockRayCast, fog;
    engine::Ref<engine::ScreenMachine> subStateMachine, sub2StateMachine;
    engine::Ref<LobbyEffect> lobbyEffect;
    engine::Ref<engine::Text> progressNumber;    // the progress box's count, n + "/10"
    engine::Ref<engine::ScrollRect> sideScroll;  // the side list's scroll view
    engine::Ref<engine::GameObject> playHint;    // the play hint once shown
    // The world's background layers and how far each follows the island (parallax).
    std::vector<std::pair<engine::Ref<engine::RectTransform>, float>> parallax;
    std::vector<std::string> playIcons;  // the play button's sprite by level difficulty
    std::string musicClip = "music_lobby";
    // Builds the play hint under the object given (the hint's template).
    std::function<void(engine::GameObject&)> suggestPlayTut;
    // Shows the lobby's display on the currency bar (set by the scene builder).
    std::function<void()> showLobbyBar;

    // The lobby's buttons.
    void OnClickPlay();  // the pre-level flow (lobby_play.cpp)
    void OnClickUpgrade();
    void OnClickSetting();
    void OnClickFreeGem();
    void OnClickChangeWorld();
    void OnClickDressRoom();
    void OnClickReputationEvent();
    void OnClickReputationNoti();
    void OnClickShop();

    // Shows hotel `index` (its island, its next level on the play button).
    void ChangeWorld(int index);
    // The same behind the fog, then the secondary machine back to its first state and the arrival
    // sequence restarted.
    void ChangeWorldWithDelay(int index);
    // Switches the secondary machine to `subState` behind the fog.
    void ChangeStateWithFogEffect(const std::string& subState);
    // Shows or hides the hub's buttons (the currency bar calls it when its display changes).
    void SetUIActive(bool isActive);
    void UpdatePlayButtonImage(bool isActive);
    void UpdateReputationButton(int isBeforePropReaching);
    void UpdateReputationNotiButton(int isBeforePropReaching);
    // The play hint after `initStamp` + 2 s of real time without a tap, for players with 2..5
    // levels passed.
    void CheckForInactive(double initStamp);

    // The arrival sequence (lobby_arrival.cpp): started on activation, stopped and restarted by a
    // delayed world change.
    void StartArrival();
    void StopArrival();
    bool arrivalRunning() const;

    // The placeholder that keeps later pop-ups waiting while the win's reward is shown.
    engine::Ref<engine::GameObject> rewardHolder;

    // The lobby of the active scene, or null.
    static LobbyState* Find(engine::Engine& engine);

    // The calendar key of a local date: year * 10000 + month * 100 + day.
    static std::int32_t DayKey(const engine::DateTime& localNow);
    // Adds today's key to dayPlayed unless it is there; returns whether it added it.
    bool RecordDayPlayed();
    // Credits regenerated hearts and charges unlimited energy (scene start, and on returning from
    // the background).
    void CatchUpEnergy();
    // Scrolls the side list by half of its range up (-1) or down (+1).
    void ScrollSide(int direction);
    // Shows the progress box as the passed levels stand (through LobbyEffect when present).
    void InitProgressBox();

    // What the hub shows, for tests and the driver's state.
    bool playActive() const { return playActive_; }
    bool uiActive() const { return uiActive_; }
    bool fogBusy() const { return fogBusy_; }
    bool sideArrowsShown() const { return sideArrowsShown_; }
    bool hintArmed() const { return hintArmed_; }
    double inactiveSeconds() const { return inactiveSeconds_; }
    // Seconds from the scene's start until the energy bar is full (-1 when it was full): when
    // the full-energy notice would be delivered.
    double fullEnergyNoticeSeconds() const { return fullEnergyNoticeSeconds_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The arrival's steps (lobby_arrival.cpp).
    static engine::Routine SpawnPopupOnMenu(engine::Ref<LobbyState> self);
    void SpawnDelayReward();
    static engine::Routine DelayReward(engine::Ref<LobbyState> self);
    void SpawnNewHotelPanel();
    void SpawnChangeWorld();
    void SpawnTutorialMenu();
    void SpawnDailyRewardPanel();
    void SpawnOutsidePanel();
    void SpawnEvent();
    static engine::Routine SpawnEffectReputation(engine::Ref<LobbyState> self);

    // The hub's own steps (lobby_state.cpp).
    void ScheduleFullEnergyNotice();
    void ReportUserProperties(int hotel, int levelId);
    std::string LevelLabel(int levelId) const;
    void SpawnPlayHint();
    void SwitchSub(const std::string& state);
    void SetFog(bool shown);
    void FadeFog(float alpha);
    static engine::Routine FogClears(engine::Ref<LobbyState> self);
    void BeginArrival();
    void ShowLobbyBar();
    int ActiveSideButtons() const;
    void LayOutSideButtons();
    void RefreshSideArrows();
    static engine::Routine FogChangeWorld(engine::Ref<LobbyState> self, int index);
    static engine::Routine FogChangeState(engine::Ref<LobbyState> self, std::string subState);
    static engine::Routine FreezeGuard(engine::Ref<LobbyState> self);
    static engine::Routine SideArrows(engine::Ref<LobbyState> self);

    engine::RoutineId arrival_ = 0;
    std::shared_ptr<const LevelData> latestPassLevel_;  // copy taken by the settle step
    double inactiveSeconds_ = 0;                        // real seconds without a tap
    double hintStamp_ = kHintAfterSeconds;              // the hint shows past hintStamp_ + 2 s
    bool hintArmed_ = false;
    bool playActive_ = false;
    bool uiActive_ = true;
    bool fogBusy_ = false;
    bool sideArrowsShown_ = false;
    double fullEnergyNoticeSeconds_ = -1;
    engine::RoutineId fogRoutine_ = 0;
    engine::Connection appEvents_, presses_;
};

}  // namespace velmora
