#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/sdl/painter.hpp"

namespace engine::sdl {

// How a drawn colour is shaded: tint multiplied in, then blended towards grey, then brightened.
struct Shade {
    Color tint = Color::White();
    float greyscale = 0;
    float brightness = 0;
    Color Apply(Color c) const;
};

// The game's art: every sprite id described as a few flat shapes in the document "Art/sprites",
// drawn with the Painter at any size. Coordinates are the sprite's native pixels (y down).
class SpriteBook {
public:
    enum class ShapeKind { Rect, Ellipse, Ring, Polygon, Star, Line, Pie };
    struct Shape {
        ShapeKind kind = ShapeKind::Rect;
        std::vector<float>
            v;  // rect x,y,w,h | ellipse cx,cy,rx,ry | ring cx,cy,r,inner |
                // star cx,cy,r,inner,points | line x1,y1,x2,y2 | pie cx,cy,r,start,sweep
        std::vector<Vec2> points;  // polygon
        float radius = 0;          // rect corner radius
        float width = 0;           // line and outline thickness
        std::optional<Color> fill;
        std::optional<Color> fillTo;  // vertical gradient end (rect only)
        std::optional<Color> outline;
    };
    struct Sprite {
        Vec2 size{100, 100};
        Vec2 pivot{0.5f, 0.5f};
        Color main = Color::White();  // colour of a radial fill of this sprite
        std::vector<Shape> shapes;
    };

    SpriteBook() = default;
    // Parses the document; throws std::runtime_error naming the sprite and what is wrong.
    static SpriteBook Parse(std::string_view json);

    const Sprite* Find(const std::string& id) const;
    size_t size() const { return sprites_.size(); }
    const std::unordered_map<std::string, Sprite>& sprites() const { return sprites_; }
    void Add(std::string id, Sprite sprite) { sprites_[std::move(id)] = std::move(sprite); }

    // Draws sprite `id` stretched into `rect` (already turned/mirrored by the painter's transform).
    // Returns false when the id is not described.
    bool Draw(Painter& painter, const std::string& id, const RectF& rect, const Shade& shade) const;
    static void DrawSprite(Painter& painter, const Sprite& sprite, const RectF& rect,
                           const Shade& shade);

private:
    std::unordered_map<std::string, Sprite> sprites_;
};

// "#RRGGBB" or "#RRGGBBAA"; nullopt when malformed.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine::sdl
