#pragma once

#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Engine;
class WorldView;

// A label in the world (coin numbers, task numbers, stock counts), centred at its object's world
// position.
//
// Renderer: draw every world text after every world sprite and before the canvases, farther ones
// first by the sprites' rule (z descending, then sortingOrder ascending, then tree order). One
// line per '\n', centred on the point, `fontSize` world units tall × the object's lossy y scale,
// coloured color × tint; with `outline`, an ink edge around the glyphs first, so the label reads
// over any picture.
class WorldText : public Component {
public:
    std::string text;
    std::string font = "DejaVuSans";
    float fontSize = 32;  // world units
    Color color = Color::White();
    Color tint =
        Color::White();  // fades and flashes multiply here, keeping `color` the label's own
    int sortingOrder = 0;
    bool outline = false;
    Color outlineColor{0.23f, 0.165f, 0.125f, 1};  // the art's ink
    float outlineWidth = 0.08f;                    // share of the font size

    void HashState(StateHasher& hasher) const override;
};

// Where and how large a world text is drawn on screen.
struct WorldTextPlacement {
    Vec2 center;          // screen pixels
    float pixelSize = 0;  // font size in screen pixels
    float outlinePixels = 0;
    Color color;  // color × tint
};
WorldTextPlacement PlaceWorldText(const WorldText& text, const WorldView& view);

// Every active and enabled world text of the loaded scenes with something to show, back to
// front.
std::vector<WorldText*> WorldTextDrawOrder(Engine& engine);

}  // namespace engine
