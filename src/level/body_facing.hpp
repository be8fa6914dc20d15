#pragma once

#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace velmora {

// Which way a side-view character looks. The pictures are drawn facing left; a character turned
// to face right is mirrored left to right. (A transform's yaw turns about the view axis, which
// would stand a side-view picture on its head.)
inline void SetTurned(engine::GameObject& body, bool turned) {
    for (engine::SpriteRenderer* sprite : body.GetComponents<engine::SpriteRenderer>()) {
        sprite->flipX = turned;
    }
}

inline bool IsTurned(const engine::GameObject& body) {
    const auto* sprite = body.GetComponent<engine::SpriteRenderer>();
    return sprite && sprite->flipX;
}

}  // namespace velmora
