#pragma once

#include <string>

#include "engine/ui/graphic.hpp"

namespace engine {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice: the renderer keeps the corners at native size when it can
    Filled,  // only the fillAmount part drawn, as fillMethod says
};

enum class FillMethod {
    Horizontal,  // origin 0: from the left edge; 1: from the right
    Vertical,    // origin 0: from the bottom edge; 1: from the top
    Radial360,   // origin 0: from the bottom, 1: right, 2: top, 3: left; clockwise when set
};

// A UI picture. `sprite` is a sprite id (see SpriteCatalog); an empty id draws a flat rectangle
// of `color` (panels, bars, dimmers).
//
// Renderer: draw the sprite into rectTransform().ScreenRect() tinted by color × material;
// with preserveAspect keep the sprite's aspect ratio, centred in the rectangle; with type Filled
// draw only the fillAmount (0..1) fraction, starting from fillOrigin in the direction fillMethod
// gives (radial fills sweep clockwise when fillClockwise is set).
class Image : public Graphic {
public:
    void HashState(StateHasher& hasher) const override;
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Resizes the rectangle to the sprite's size in the sprite catalogue; returns false (and keeps
    // the size) when the sprite is not described.
    bool SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace engine
