/*
 * Reads a JSON book of sprites built from simple shapes and paints them into rectangles. Parse
 * resolves palette names and hex colours up front and checks how many numbers each shape has, so
 * DrawSprite can index them without testing. DrawSprite maps sprite units to the rectangle, shades
 * each colour and passes the shapes to the painter in document order, later ones over earlier
 * ones.
 */
#include "engine/sdl/sprite_book.hpp"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/json/json_reader.hpp"

namespace engine::sdl {
namespace {

using json = nlohmann::json;

int Hex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Marks a character that is no hex digit; ParseHexColor turns it into an empty result.
    return -1;
}

// The count is a minimum: extra numbers are kept, not refused. The where text leads the error
// message, so it points at the sprite and shape at fault.
std::vector<float> Numbers(const json& j, size_t minCount, const std::string& where) {
    if (!j.is_array() || j.size() < minCount) {
        throw std::runtime_error(where + ": expected at least " + std::to_string(minCount) +
                                 " numbers");
    }
    std::vector<float> out;
    for (const auto& n : j) {
        if (!n.is_number()) {
            throw std::runtime_error(where + ": expected numbers");
        }
        out.push_back(n.get<float>());
    }
    return out;
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view t) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') {
        return std::nullopt;
    }
    float ch[4] = {1, 1, 1, 1};
    // Seven characters give three rounds and leave alpha at 1; nine give four. "#FF8000" becomes
    // 1, 128/255 (about 0.502) and 0.
    for (size_t i = 0; i < (t.size() - 1) / 2; ++i) {
        int hi = Hex(t[1 + i * 2]), lo = Hex(t[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

// The order matters: tint, then greyscale, then brightness. Alpha is changed by the tint alone.
Color Shade::Apply(Color c) const {
    Color out{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    if (greyscale > 0) {
        // The grey is taken before a channel changes, so all three move towards the same value:
        // pure red at greyscale 1 ends at 0.299 in each.
        float grey = 0.299f * out.r + 0.587f * out.g + 0.114f * out.b;
        out.r += (grey - out.r) * greyscale;
        out.g += (grey - out.g) * greyscale;
        out.b += (grey - out.b) * greyscale;
    }
    // Clamping happens only with a brightness set, so 0.9 plus 0.2 ends at 1; without one, a tint
    // above 1 passes through unclamped.
    if (brightness != 0) {
        out.r = std::clamp(out.r + brightness, 0.0f, 1.0f);
        out.g = std::clamp(out.g + brightness, 0.0f, 1.0f);
        out.b = std::clamp(out.b + brightness, 0.0f, 1.0f);
    }
    return out;
}

// Returns a complete book or throws: the checks here raise runtime_error, and missing keys or
// wrong JSON types raise the JSON library's own exceptions. Both derive from std::exception, which
// is what LoadArt catches.
SpriteBook SpriteBook::Parse(std::string_view text) {
    json doc;
    std::string error;
    if (!engine::json::Parse(text, doc, error)) {
        throw std::runtime_error("sprite book: " + error);
    }
    std::unordered_map<std::string, Color> palette;
    // The palette is optional, but it has to be read before the sprites, whose colours are looked
    // up in it.
    if (doc.contains("palette")) {
        for (auto& [name, value] : doc.at("palette").items()) {
            auto c = ParseHexColor(value.get<std::string>());
            if (!c) {
                throw std::runtime_error("palette colour \"" + name + "\" is not #RRGGBB[AA]");
            }
            palette[name] = *c;
        }
    }
    auto color = [&](const json& j, const std::string& where) -> Color {
        std::string s = j.get<std::string>();
        // Palette names are tried first, so an entry whose name looks like a hex colour wins over
        // that colour.
        if (auto it = palette.find(s); it != palette.end()) {
            return it->second;
        }
        if (auto c = ParseHexColor(s)) {
            return *c;
        }
        throw std::runtime_error(where + ": unknown colour \"" + s + "\"");
    };
    SpriteBook book;
    for (auto& [id, entry] : doc.at("sprites").items()) {
        Sprite sprite;
        auto size = Numbers(entry.at("size"), 2, id + ".size");
        sprite.size = {size[0], size[1]};
        // DrawSprite divides by both sides, so a zero must not get into the book.
        if (sprite.size.x <= 0 || sprite.size.y <= 0) {
            throw std::runtime_error(id + ".size must be positive");
        }
        if (entry.contains("pivot")) {
            auto p = Numbers(entry.at("pivot"), 2, id + ".pivot");
            sprite.pivot = {p[0], p[1]};
        }
        bool mainSet = false;
        for (const auto& s : entry.at("shapes")) {
            Shape shape;
            std::string where = id + " shape " + std::to_string(sprite.shapes.size());
            // Each row holds the JSON key, the kind and the least count of numbers. That count has
            // to cover the highest index DrawSprite reads for the kind; a star, for one, is read
            // up to v[4]. A shape with several keys takes the first row that matches, and "poly"
            // is tried only when none does.
            static const std::pair<const char*, std::pair<ShapeKind, size_t>> kinds[] = {
                {"rect", {ShapeKind::Rect, 4}},      {"ellipse", {ShapeKind::Ellipse, 4}},
                {"circle", {ShapeKind::Ellipse, 3}}, {"ring", {ShapeKind::Ring, 4}},
                {"star", {ShapeKind::Star, 5}},      {"line", {ShapeKind::Line, 4}},
                {"pie", {ShapeKind::Pie, 5}},
            };
            bool found = false;
            for (const auto& [key, kind] : kinds) {
                if (s.contains(key)) {
                    shape.kind = kind.first;
                    shape.v = Numbers(s.at(key), kind.second, where);
                    if (std::string(key) == "circle") {
                        // A circle is stored as an ellipse with its radius doubled up: [10, 10, 4]
                        // becomes 10, 10, 4, 4. The equal pair is what tells DrawSprite to keep it
                        // round.
                        shape.v.push_back(shape.v[2]);
                    }
                    found = true;
                    break;
                }
            }
            if (!found && s.contains("poly")) {
                shape.kind = ShapeKind::Polygon;
                for (const auto& p : s.at("poly")) {
                    auto xy = Numbers(p, 2, where);
                    shape.points.push_back({xy[0], xy[1]});
                }
                // Fewer than three points enclose no area and end in the error below.
                found = shape.points.size() >= 3;
            }
            if (!found) {
                throw std::runtime_error(where +
                                         ": no shape (rect, circle, ellipse, ring, star, "
                                         "line, pie or poly with 3 points)");
            }
            shape.radius = s.value("radius", 0.0f);
            // Radius and width are in sprite units and get scaled when drawn.
            shape.width = s.value("width", 2.0f);
            if (s.contains("fill")) {
                shape.fill = color(s.at("fill"), where);
                // The first fill in the list becomes the main colour, used where a pie stands in
                // for the picture; an explicit "main" replaces it afterwards.
                if (!mainSet) {
                    sprite.main = *shape.fill;
                    mainSet = true;
                }
            }
            if (s.contains("to")) {
                shape.fillTo = color(s.at("to"), where);
            }
            if (s.contains("outline")) {
                shape.outline = color(s.at("outline"), where);
            }
            sprite.shapes.push_back(std::move(shape));
        }
        if (entry.contains("main")) {
            sprite.main = color(entry.at("main"), id + ".main");
        }
        book.sprites_[id] = std::move(sprite);
    }
    return book;
}

// The result points into the book, so it must not be kept beyond the book or its replacement.
const SpriteBook::Sprite* SpriteBook::Find(const std::string& id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : &it->second;
}

bool SpriteBook::Draw(Painter& painter, const std::string& id, const RectF& rect,
                      const Shade& shade) const {
    const Sprite* sprite = Find(id);
    if (!sprite) {
        return false;
    }
    DrawSprite(painter, *sprite, rect, shade);
    return true;
}

void SpriteBook::DrawSprite(Painter& painter, const Sprite& sprite, const RectF& rect,
                            const Shade& shade) {
    // A 64 by 64 sprite in a 128 by 64 rectangle gets sx 2, sy 1 and s 1: positions spread
    // sideways, while a circle of radius 20 stays 20 pixels in radius.
    float sx = rect.w / sprite.size.x, sy = rect.h / sprite.size.y;
    float s = std::min(sx, sy);  // round things stay round when a sprite is stretched
    auto at = [&](float x, float y) { return Vec2{rect.x + x * sx, rect.y + y * sy}; };
    for (const Shape& sh : sprite.shapes) {
        const auto& v = sh.v;
        std::optional<Color> fill = sh.fill ? std::optional(shade.Apply(*sh.fill)) : std::nullopt;
        std::optional<Color> line =
            sh.outline ? std::optional(shade.Apply(*sh.outline)) : std::nullopt;
        float w = sh.width * s;
        switch (sh.kind) {
            case ShapeKind::Rect: {
                Vec2 p = at(v[0], v[1]);
                RectF r{p.x, p.y, v[2] * sx, v[3] * sy};
                // The gradient needs both colours: a "to" without a "fill" paints nothing.
                if (fill && sh.fillTo) {
                    painter.FillRoundedGradient(r, sh.radius * s, *fill, shade.Apply(*sh.fillTo));
                } else if (fill) {
                    painter.FillRoundedRect(r, sh.radius * s, *fill);
                }
                if (line) {
                    painter.OutlineRoundedRect(r, sh.radius * s, w, *line);
                }
                break;
            }
            case ShapeKind::Ellipse: {
                Vec2 c = at(v[0], v[1]);
                // Exact comparison works because Parse copied the circle's value. An ellipse
                // written with equal radii counts as a circle too.
                bool circle = v[2] == v[3];
                float rx = circle ? v[2] * s : v[2] * sx, ry = circle ? v[3] * s : v[3] * sy;
                if (fill) {
                    painter.FillEllipse(c, rx, ry, *fill);
                }
                if (line) {
                    auto pts = Painter::EllipseOutline(c, rx, ry);
                    painter.OutlinePolygon(pts, w, *line);
                }
                break;
            }
            case ShapeKind::Ring:
                if (fill) {
                    painter.FillRing(at(v[0], v[1]), v[2] * s, v[3] * s, *fill);
                }
                break;
            case ShapeKind::Star:
                if (fill) {
                    painter.FillStar(at(v[0], v[1]), v[2] * s, v[3] * s, static_cast<int>(v[4]),
                                     *fill);
                }
                break;
            case ShapeKind::Line:
                // A line has no inside, so the outline colour comes first, then the fill, then
                // shaded black; unlike the other kinds it is drawn even with no colour given.
                painter.Line(at(v[0], v[1]), at(v[2], v[3]), w,
                             line ? *line : (fill ? *fill : shade.Apply(Color::Black())));
                break;
            case ShapeKind::Pie:
                if (fill) {
                    // Only the centre and radius are scaled; the two angles go through as written,
                    // whatever the stretch.
                    painter.FillPie(at(v[0], v[1]), v[2] * s, v[3], v[4], *fill);
                }
                break;
            case ShapeKind::Polygon: {
                std::vector<Vec2> pts;
                for (Vec2 p : sh.points) {
                    pts.push_back(at(p.x, p.y));
                }
                if (fill) {
                    painter.FillConvex(pts, *fill);
                }
                if (line) {
                    painter.OutlinePolygon(pts, w, *line);
                }
                break;
            }
        }
    }
}

}  // namespace engine::sdl
