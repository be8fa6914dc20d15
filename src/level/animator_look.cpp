/*
 * On each late update, picks the sprite listed for the animator's current state and writes it to
 * the picture.
 */
#include "level/animator_look.hpp"

#include "engine/anim/animator.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace velmora {

const std::string& AnimatorLook::SpriteFor(const std::string& state) const {
    // The first entry with a matching name wins if a state is listed twice.
    for (const auto& [name, sprite] : states) {
        if (name == state) {
            return sprite;
        }
    }
    return resting;
}

void AnimatorLook::LateUpdate() {
    engine::SpriteRenderer* shown = picture.get();
    if (!shown) {
        return;
    }
    const engine::Animator* body = animator.get();
    const std::string& sprite = SpriteFor(body ? body->currentState() : std::string());
    if (shown->sprite != sprite) {
        shown->sprite = sprite;
    }
}

}  // namespace velmora
