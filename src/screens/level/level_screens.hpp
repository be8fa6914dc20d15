#pragma once

#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class Scene;
class SceneBuildContext;
class ScreenMachine;
}  // namespace engine

namespace velmora {

class GameController;

// The level's screen canvas and its two screen machines: the main one ("TargetState" first, then
// "PlayState", "PauseState", "QuitState", "WinState", "LoseState") and the secondary one of the
// panels that interrupt play ("EmptyState" first, then "ViolateState", "SecondChanceState",
// "AdsSecondChanceState").
struct LevelScreens {
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::ScreenMachine> mainStateMachine;
    engine::Ref<engine::ScreenMachine> subStateMachine;
};

// The layout document of the level's screens.
inline constexpr const char* kLevelScreensLayout = "Scenes/LevelScreens";

// Builds the screens into the scene being built (they wake with the scene) and, when given, points
// the level loop at their machines.
LevelScreens BuildLevelScreens(engine::SceneBuildContext& context,
                               GameController* controller = nullptr);
// The same into a scene already running: the canvas is active at once.
LevelScreens BuildLevelScreens(engine::Scene& scene, GameController* controller = nullptr);

}  // namespace velmora
