#pragma once

#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class SceneManager;

// Every open scene in the order a player's eye meets them: the active one first, then the others
// in load order, the persistent one last.
std::vector<Scene*> OpenScenesActiveFirst(SceneManager& scenes);

// The first object named `name` that is active in the hierarchy, searching the open scenes in
// that order, each depth first; null when none shows. Unlike SceneManager::Find, a hidden object
// of that name never answers, so a button is found only where a tap could reach it.
GameObject* FindActiveObject(SceneManager& scenes, std::string_view name);

}  // namespace engine
