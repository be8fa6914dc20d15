#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class ScreenMachine;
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

    // Scene references, set by the scene builder.
    engine::Ref<engine::GameObject> worldCanvas;  // parent of the island on show
    engine::Ref<engine::GameObject> activeZone;   // the island on show (a WorldMapController)
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> progressBox;
    engine::Ref<engine::GameObject> switchWorldBtn, upgradeBtn, freeGemBtn, dressRoomIcon,
        shopIcon, settingBtn, houseAdsIcon;
    engine::Ref<engine::GameObject> reputationBtn, reputationNotiBtn, reputationNotiWorld,
        newVerNoti;
    engine::Ref<engine::GameObject> leftSideBtns, leftSideArrowUp, leftSideArrowDown, leftSideBg;
    engine::Ref<engine::GameObject> blockRayCast, fog;
    engine::Ref<engine::ScreenMachine> subStateMachine, sub2StateMachine;
    engine::Ref<LobbyEffect> lobbyEffect;
    std::string musicClip = "music_lobby";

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

    engine::RoutineId arrival_ = 0;
    std::shared_ptr<const LevelData> latestPassLevel_;  // copy taken by the settle step
    double inactiveSeconds_ = 0;                        // real seconds without a tap
};

}  // namespace velmora
