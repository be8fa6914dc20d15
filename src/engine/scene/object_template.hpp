#pragma once

#include <functional>
#include <string>

#include "engine/math/vec.hpp"

namespace engine {

class GameObject;
class Scene;

// A template builds an object tree; instantiating it builds a fresh copy. The copy's root is built
// inactive and activated only once the builder has finished, so every component wakes with its
// settings and children already in place.
class ObjectTemplate {
public:
    using Builder = std::function<void(GameObject& root)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}

    bool valid() const { return static_cast<bool>(builder_); }
    const std::string& name() const { return name_; }

    // Builds a copy as the last child of `parent`, at `localPosition`; it is active when `active`.
    GameObject& Instantiate(GameObject& parent, Vec3 localPosition = {}, bool active = true) const;
    // Builds a copy as a root of `scene`.
    GameObject& Instantiate(Scene& scene, Vec3 position = {}, bool active = true) const;

private:
    GameObject& Finish(GameObject& root, Vec3 position, bool active) const;

    std::string name_;
    Builder builder_;
};

}  // namespace engine
