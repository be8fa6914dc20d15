#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.hpp"

namespace velmora {

// The tester-only debug panel. Each button is a method; the parts it drives that live in other
// subsystems (the level loop, scene loading, tutorial events) are reached through hooks that those
// subsystems install.
class CheatButton : public engine::Component {
public:
    // The panel is shown on registered test devices only.
    bool IsAvailable() const;

    // Sets the objective's counter of the level being played to its target (level-loop hook).
    void OnClickReachObjective();
    // Marks every level before `level` of `hotel` completed and the others not, makes it the
    // current level, saves and reloads the lobby. False (nothing changed) for an unknown level.
    bool OnClickGoToLevel(int hotel, int level);
    void OnClickAddGems(int amount);
    // Deletes the settings and every ".dat" file, starts a new save, resets the tutorial events and
    // reloads the lobby.
    void OnClickResetData();
    void OnClickAllItemsToLevel1();
    void OnClickAllItemsToMax();

    void SetReachObjectiveHook(std::function<void()> hook) { reachObjective_ = std::move(hook); }
    void SetSceneLoader(std::function<void(const std::string&)> loader) {
        loadScene_ = std::move(loader);
    }
    void SetResetTutorialEventsHook(std::function<void()> hook) {
        resetTutorialEvents_ = std::move(hook);
    }

private:
    void LoadLobby();
    void PublishDataChange();

    std::function<void()> reachObjective_;
    std::function<void(const std::string&)> loadScene_;
    std::function<void()> resetTutorialEvents_;
};

}  // namespace velmora
