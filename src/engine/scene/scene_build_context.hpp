#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

// What a scene builder works with: the scene being built and its layout document. Roots created
// here stay inactive until the scene is activated, so that nothing of the new scene wakes before
// its load is allowed to finish.
class SceneBuildContext {
public:
    SceneBuildContext(Scene& scene, std::string layoutText)
        : scene_(scene), layout_(std::move(layoutText)) {}

    Scene& scene() const { return scene_; }
    Engine& engine() const { return scene_.engine(); }
    // The text of content/Scenes/<name>.json ("" when the scene has no layout document).
    const std::string& layout() const { return layout_; }

    // Creates a root that becomes active (when `active`) as the scene activates.
    GameObject& CreateRoot(std::string name, bool active = true) {
        GameObject& root = scene_.CreateRoot(std::move(name), false);
        if (active) {
            pending_.emplace_back(root);
        }
        return root;
    }
    std::vector<Ref<GameObject>>& pendingActivation() { return pending_; }

private:
    Scene& scene_;
    std::string layout_;
    std::vector<Ref<GameObject>> pending_;
};

}  // namespace engine
