#pragma once

#include <string>

#include "core/booted_game.hpp"
#include "data/data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/level_state.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "screens/economy/daily_reward.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace velmora::testing {

// A booted game with a prepared save, opened on the lobby: helpers to pass levels, open "Menu",
// and tap the lobby's objects at their screen points.
class LobbyTest : public BootedGameTest {
protected:
    void SetUp() override { BootToSplash(); }

    DataController& data() { return *DataController::Instance(eng()); }
    LevelDataController& levels() { return *LevelDataController::Instance(eng()); }

    // Marks levels 1..count of `hotel` passed in the save.
    void Pass(int hotel, int count) {
        for (int id = 1; id <= count; ++id) {
            LevelState* level = data().GetLevelById(hotel, id);
            ASSERT_NE(level, nullptr) << "hotel " << hotel << " level " << id;
            level->level = 1;
        }
        levels().currentLevel = nullptr;
    }

    // Loads "Menu" and waits until it runs. Today's daily reward counts as claimed, so that its
    // panel does not cover the hub.
    void OpenLobby() {
        eng().settings().SetInt(DailyRewardController::kLastDayKey,
                                DailyRewardController::Today(eng()));
        ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
        StepUntil([&] { return SceneSettled("Menu") && LobbyState::Find(eng()); }, 10 * 60);
        Frames(2);
    }

    LobbyState& lobby() {
        LobbyState* found = LobbyState::Find(eng());
        if (!found) {
            throw std::runtime_error("no lobby is running");
        }
        return *found;
    }
    std::string SubState() { return lobby().subStateMachine->currentStateName(); }

    engine::GameObject* Object(const std::string& path) { return eng().scenes().Find(path); }
    bool ShownAt(const std::string& path) {
        engine::GameObject* object = Object(path);
        return object && object->activeInHierarchy();
    }
    // Taps the middle of the object's rectangle on screen, as a player would.
    engine::TapOutcome TapOn(const std::string& path) {
        engine::GameObject* object = Object(path);
        if (!object || !object->GetComponent<engine::RectTransform>()) {
            ADD_FAILURE() << "nothing to tap at '" << path << "'";
            return engine::TapOutcome::NotFound;
        }
        const engine::Vec2 point =
            object->GetComponent<engine::RectTransform>()->ScreenRect().center();
        return eng().system<engine::InputRouter>().TapAt(point.x, point.y);
    }

    static constexpr const char* kHub = "LobbyCanvas/MainStateMachine/LobbyState/";
    static constexpr const char* kSide =
        "LobbyCanvas/MainStateMachine/LobbyState/SideButtons/Content/";
};

}  // namespace velmora::testing
