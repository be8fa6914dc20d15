/*
 * Computes a world object's tap rectangle from its hit size or its sprite, and raises onSelect
 * when a selection is allowed.
 */
#include "engine/ui/tap_target.hpp"

#include <cmath>

#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace engine {

Rect TapTarget::WorldHitRect() const {
    Vec2 area = hitSize;
    if (area.x <= 0 || area.y <= 0) {
        const SpriteRenderer* sprite = gameObject().GetComponent<SpriteRenderer>();
        area = sprite ? sprite->DrawSize() : Vec2{100, 100};
    }
    const Vec3 scale = transform().lossyScale();
    // The absolute scale keeps width and height positive on mirrored objects, while the offset
    // below keeps the sign: x scale -2 turns a width of 50 into 100 and an offset of 10 into -20.
    const Vec2 scaled{area.x * std::abs(scale.x), area.y * std::abs(scale.y)};
    const Vec3 p = transform().position();
    const Vec2 centre{p.x + hitOffset.x * scale.x, p.y + hitOffset.y * scale.y};
    return {centre.x - scaled.x / 2, centre.y - scaled.y / 2, scaled.x, scaled.y};
}

bool TapTarget::Select() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    onSelect.Invoke();
    return true;
}

void TapTarget::HashState(StateHasher& hasher) const {
    hasher.Bool(interactable);
}

}  // namespace engine
