#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/object.hpp"
#include "screens/level/level_screen_states.hpp"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

class BoostToggles;
struct LevelData;

// Below this many passed levels (over every hotel) the lobby's Play loads the level at once:
// no pre-level panel, no boost choice, no heart spent. The upgrade screen's close uses the same
// threshold to decide whether it hands over to the pre-level panel.
inline constexpr int kDirectPlayLevels = 5;

// The pre-level panel, state "PlayPanelState" of the lobby's secondary machine: the level offered
// (LevelDataController::currentLevel) with its difficulty banner, objective and conditions (each
// explained by a tooltip when tapped), the boost toggles of the kinds chosen before a level
// (move speed, work speed, double coins), and Play, Upgrade and Close. Play spends a heart, or
// nothing while unlimited energy runs, and loads the level; with no heart it opens the refill
// panel, which comes back here. Every button ignores further presses until the panel has closed.
class PlayPanelState : public LevelPanelState {
public:
    static constexpr const char* kLayout = "Scenes/Lobby/PlayPanelState";
    static constexpr double kLoadDelaySeconds = 0.25;  // real time from "Disappear" to the load
    static constexpr std::array<const char*, 3> kTitleBanners{"button_green", "button_yellow",
                                                              "button_red"};

    engine::Ref<engine::Text> objectiveText, levelText, difficultyText;
    engine::Ref<engine::Image> objectiveIcon, titleBanner;
    std::array<engine::Ref<engine::GameObject>, 3> conditions;  // by condition id
    engine::Ref<BoostToggles> boosts;
    std::string openClip = "popup_open";

    void OnClickPlay();
    void OnClickUpgrade();
    void OnClickClose();
    void OnClickObjective();
    void OnClickCondition(int conditionId);

    // What the panel shows and did, for tests and the driver's state.
    const LevelData* shownLevel() const { return shown_.get(); }
    bool starting() const { return starting_; }
    // The last tooltip shown.
    const std::string& shownTooltip() const { return tooltip_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine StartLevel(engine::Ref<PlayPanelState> self, std::string sceneName);
    void Closed();
    void ShowTooltip(const engine::GameObject* at, const std::string& message);
    bool Busy() const { return closing_ || starting_ || switching_; }

    std::shared_ptr<const LevelData> shown_;
    std::string tooltip_;
    bool starting_ = false;
    bool switching_ = false;  // handed over to another state this showing
};

// Fills the "PlayPanelState" node from its layout and adds the panel, its buttons and its boost
// toggles.
PlayPanelState& BuildPlayPanelState(engine::GameObject& state);

// The scene name of a level: its hotel's sceneName followed by the level's suffix.
std::string PlayLevelSceneName(engine::Engine& engine, const LevelData& level);

}  // namespace velmora
