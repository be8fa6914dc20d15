#pragma once

#include <string>
#include <vector>

#include "bots/bot_policy.hpp"
#include "core/booted_game.hpp"
#include "data/data_controller.hpp"
#include "data/game_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace velmora::testing {

// The whole loop of lobby and levels on the manual clock: a booted game whose player taps screen
// points only. Levels are the real scenes; a level's play is either a bot's (through taps) or,
// where the test is about the lobby, a shortcut that decides the outcome at once.
class LobbyLoopTest : public BootedGameTest {
protected:
    static constexpr int kFps = 60;

    void SetUp() override { BootToSplash(); }

    LevelDataController& levels() { return *LevelDataController::Instance(eng()); }
    DataController& data() { return *DataController::Instance(eng()); }
    GameData& save() { return *data().gameData; }

    // The first active object of that name in the open scenes (the active scene first), or null.
    engine::GameObject* FindNamed(const std::string& name);
    // Every open scene: the active one first, then the others and the persistent one.
    std::vector<engine::Scene*> OpenScenes();
    // The first component of that type in the open scenes, active or not.
    template <class T>
    T* FindComponent();
    // How many components of that type the open scenes hold, active or not.
    template <class T>
    int CountComponents();
    // Today's daily reward was claimed already (so that it does not cover the lobby).
    void ClaimedTodaysDailyReward();
    // Taps the middle of the named element's rectangle, at its screen point.
    engine::TapOutcome TapOn(const std::string& name);
    // Taps the element at `path` in the active scene.
    engine::TapOutcome TapPath(const std::string& path);
    engine::TapOutcome TapObject(engine::GameObject* object, const std::string& what);
    void RealSeconds(double seconds) { Frames(static_cast<int>(seconds * kFps)); }

    // A player who has come this far: levels 1..`upTo` of `hotel` passed in the save (and every
    // level of the hotels before it up to their requirement), the offered level the next one.
    void HavePassed(int hotel, int upTo);
    // Taps the splash screen's Play and waits for `scene`.
    void TapSplashPlay(const std::string& scene);
    // The lobby in the active scene (fails the test when there is none).
    LobbyState& lobby();
    std::string SubState();
    // Waits until the lobby is settled and its arrival sequence has queued its steps.
    void ArriveInLobby();
    // Taps the lobby's Play (and the pre-level panel's Play when it opens) and waits for the
    // level's scene.
    void PlayFromLobby();
    // Lets a bot play the running level through taps, from the target card to the result screen:
    // the planner to win it, the idle bot to lose it. Fails the test when the outcome differs.
    void PlayRunningLevelAs(BotPolicyKind policy, bool expectWin);
    // Closes the full-screen advert when one shows (after its 5 s, as a player does); returns
    // whether one was up.
    bool CloseAdvertIfShown();
    // Leaves the result screen through its menu button and waits for the lobby.
    void LeaveResultToLobby(bool won);
    // The hearts, coins and gems of the save.
    int Hearts() { return data().Heart(); }
    int Coins() { return data().Coin(); }
    // The text of the lobby's progress number ("n/10").
    std::string ProgressText();
};

template <class T>
T* LobbyLoopTest::FindComponent() {
    for (engine::Scene* scene : OpenScenes()) {
        for (const auto& root : scene->Roots()) {
            if (T* found = root ? root->template GetComponentInChildren<T>(true) : nullptr) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
int LobbyLoopTest::CountComponents() {
    int count = 0;
    for (engine::Scene* scene : OpenScenes()) {
        for (const auto& root : scene->Roots()) {
            count +=
                root ? static_cast<int>(root->template GetComponentsInChildren<T>(true).size()) : 0;
        }
    }
    return count;
}

}  // namespace velmora::testing
