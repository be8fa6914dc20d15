#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/engine_system.hpp"
#include "engine/math/vec.hpp"

namespace engine {

// Sprite descriptions shipped in the document "Sprites/sprites": a JSON object that maps each
// sprite id to {"file": "<png path relative to content/>", "width": px, "height": px}, optionally
// with "pivot": [x, y] (0..1, default centre). Reached as engine.system<SpriteCatalog>().
//
// Renderer: load each sprite's image from content/<file>; an id without a description (or whose
// file is missing) is drawn as a flat rectangle of the element's colour so that layouts stay
// visible.
class SpriteCatalog : public EngineSystem {
public:
    struct Sprite {
        std::string file;
        Vec2 size;
        Vec2 pivot{0.5f, 0.5f};
    };

    explicit SpriteCatalog(Engine& engine);

    const Sprite* Find(const std::string& id) const;
    // The native size in pixels of a described sprite.
    std::optional<Vec2> NativeSize(const std::string& id) const;
    // Adds or replaces a description (tests, generated sprites).
    void Set(const std::string& id, Sprite sprite) { sprites_[id] = std::move(sprite); }

private:
    std::unordered_map<std::string, Sprite> sprites_;
};

}  // namespace engine
