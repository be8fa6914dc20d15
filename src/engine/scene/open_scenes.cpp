/*
 * Looks up objects that are really showing. The scene order is settled first, then each scene's
 * roots are searched recursively until one matches.
 */
#include "engine/scene/open_scenes.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Tests an object before its children, and a child's whole subtree before the next sibling, so of
// two matches the earlier in the tree wins.
GameObject* FindActiveIn(GameObject& object, std::string_view name) {
    if (!object.activeInHierarchy()) {
        return nullptr;  // nothing under a hidden object shows either
    }
    if (object.name() == name) {
        return &object;
    }
    for (const auto& child : object.Children()) {
        if (GameObject* found = child ? FindActiveIn(*child, name) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<Scene*> OpenScenesActiveFirst(SceneManager& scenes) {
    std::vector<Scene*> order;
    auto add = [&](Scene* scene) {
        // The active scene is normally in Scenes() as well, so its second turn is dropped: loaded
        // A, B, C with B active gives B, A, C, persistent.
        if (scene && std::find(order.begin(), order.end(), scene) == order.end()) {
            order.push_back(scene);
        }
    };
    add(scenes.activeScene());
    for (const auto& scene : scenes.Scenes()) {
        add(scene.get());
    }
    add(&scenes.persistentScene());
    return order;
}

GameObject* FindActiveObject(SceneManager& scenes, std::string_view name) {
    for (Scene* scene : OpenScenesActiveFirst(scenes)) {
        for (const auto& root : scene->Roots()) {
            if (GameObject* found = root ? FindActiveIn(*root, name) : nullptr) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
