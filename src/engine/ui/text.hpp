#pragma once

#include <string>

#include "engine/automation/state_hasher.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// Where lines sit inside the rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A UI label.
//
// Renderer: draw `text` in `font` (a TTF file name under content/Fonts/, or a system font of that
// name; DejaVuSans when neither is found) at fontSize canvas units × the canvas scale, coloured
// color × material, aligned inside rectTransform().ScreenRect() by `alignment`, wrapping
// words at the rectangle's width and breaking lines at '\n'. With autoSize, use the largest size
// from autoSizeMax down to autoSizeMin at which the text fits the rectangle (autoSizeMin when
// nothing fits). Text outside the rectangle's height is still drawn (no clipping) unless a mask
// above clips it.
class Text : public Graphic {
public:
    std::string text;
    std::string font = "DejaVuSans";
    float fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool autoSize = false;
    float autoSizeMin = 10;
    float autoSizeMax = 72;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }

    void HashState(StateHasher& hasher) const override {
        Graphic::HashState(hasher);
        hasher.Text(text).Text(font).Reals(fontSize, lineSpacing).Reals(autoSizeMin, autoSizeMax);
        hasher.Word(static_cast<std::uint64_t>(alignment) << 1u | (autoSize ? 1u : 0u));
    }
};

}  // namespace engine
