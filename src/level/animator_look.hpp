#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace velmora {

// Shows a station's animated state in its picture: the sprite of the state its animator plays
// (the fire burning while it plays "Work", the gate open), else the resting sprite. Stations play
// their animator states by name; this is how the window shows them without skeletal art.
class AnimatorLook : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SpriteRenderer> picture;
    std::string resting;                                      // any other state, or none
    std::vector<std::pair<std::string, std::string>> states;  // state name, its sprite

    // The sprite for `state`.
    const std::string& SpriteFor(const std::string& state) const;

protected:
    void LateUpdate() override;
};

}  // namespace velmora
