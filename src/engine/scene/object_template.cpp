/*
 * Stamps out copies of a template. Both overloads create an inactive root, one under a parent and
 * one in a scene, then share the same last step: place the root, run the builder on it, activate
 * it if asked.
 */
#include "engine/scene/object_template.hpp"

#include <stdexcept>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

GameObject& ObjectTemplate::Instantiate(GameObject& parent, Vec3 localPosition, bool active) const {
    return Finish(parent.CreateChild(name_, false), localPosition, active);
}

GameObject& ObjectTemplate::Instantiate(Scene& scene, Vec3 position, bool active) const {
    return Finish(scene.CreateRoot(name_, false), position, active);
}

GameObject& ObjectTemplate::Finish(GameObject& root, Vec3 position, bool active) const {
    if (!builder_) {
        throw std::logic_error("instantiated an empty object template");
    }
    // Placed before the builder runs, so a builder may read the position or replace it.
    root.transform().SetLocalPosition(position);
    builder_(root);
    if (active) {
        root.SetActive(true);
    }
    return root;
}

}  // namespace engine
