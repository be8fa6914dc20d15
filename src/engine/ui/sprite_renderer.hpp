#pragma once

#include <string>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/material.hpp"

namespace engine {

// A picture in the world (stations, guests, decorations).
//
// Renderer: draw world sprites before every canvas. Farther objects first: higher world z is
// farther from the camera, so sort by z descending, then by sortingOrder ascending, then tree
// order. Place the sprite's pivot (SpriteCatalog) at the object's world position through
// WorldView, sized `size` world units (the sprite's native size when size is 0) × the object's
// lossy scale, turned by its world yaw, mirrored by flipX/flipY, tinted color × material. A
// fillAmount below 1 draws only that share of the picture, swept clockwise from 12 o'clock about
// the picture's centre (round clocks); 0 draws nothing. The rest of the picture is drawn at
// fillBackAlpha beneath it (0: not at all), so an emptying clock keeps its round shape.
class SpriteRenderer : public Component {
public:
    void HashState(StateHasher& hasher) const override;
    std::string sprite;
    Color color = Color::White();
    Material material;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    Vec2 size{0, 0};
    float fillAmount = 1;     // 0..1 of the picture shown, radially from 12 o'clock, clockwise
    float fillBackAlpha = 0;  // opacity of the picture's unfilled rest

    // `size`, or the sprite's native size when `size` is 0 (100x100 when it is not described).
    Vec2 DrawSize() const;
};

}  // namespace engine
