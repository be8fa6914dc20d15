/*
 * Works out the size a world sprite is drawn at and feeds the component's own fields to the state
 * hash.
 */
#include "engine/ui/sprite_renderer.hpp"

#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/ui/sprite_catalog.hpp"

namespace engine {

Vec2 SpriteRenderer::DrawSize() const {
    // Both sides must be positive: a size of {50, 0} counts as unset and gives the native size.
    if (size.x > 0 && size.y > 0) {
        return size;
    }
    if (const auto native = engine().system<SpriteCatalog>().NativeSize(sprite)) {
        return *native;
    }
    return {100, 100};
}

void SpriteRenderer::HashState(StateHasher& hasher) const {
    hasher.Text(sprite).Colour(color).Text(material.name).Colour(material.tint);
    hasher.Bool(flipX).Bool(flipY).Int(sortingOrder).Vector(size);
    hasher.Real(fillAmount).Real(fillBackAlpha);
}

}  // namespace engine
