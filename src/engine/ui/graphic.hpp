#pragma once

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/material.hpp"

namespace engine {

class RectTransform;

// Base of the visible UI elements (Image, Text). A graphic occupies the RectTransform of its
// object (added when missing) and is hit by the pointer when raycastTarget is set.
//
// Renderer: draw only graphics that are active and enabled, inside a root Canvas, with the colour
// color × stateTint × material and an alpha of color.a × GroupAlpha() of the canvas groups above.
class Graphic : public Component {
public:
    void HashState(StateHasher& hasher) const override;
    Color color = Color::White();
    // Set by a Button on its target graphic for its normal, pressed and disabled looks.
    Color stateTint = Color::White();
    Material material;
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The product of the alpha of every CanvasGroup on this object and above it.
    float GroupAlpha() const;
    // Whether the pointer may hit this graphic now: raycastTarget, active and enabled, inside a
    // canvas, and no CanvasGroup above it with blocksRaycasts off.
    bool IsRaycastable() const;

protected:
    void Awake() override;
};

}  // namespace engine
