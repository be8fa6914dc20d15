#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/engine_system.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class TextAssets;

// Every sprite id the game can draw, with its native size and pivot. The one list is the art
// document "Art/sprites" (its "sprites" object: id -> {"size": [w, h], "pivot": [x, y], ...}),
// which the renderer draws from; reading it here gives layouts the same native sizes with or
// without a window. Reached as engine.system<SpriteCatalog>().
//
// Renderer: an id drawn by the art document is painted from its shapes; an id described here
// with a picture `file` (set by tests or generated sprites) is loaded from content/<file>; any
// other id is drawn as a flat rectangle of the element's colour so that layouts stay visible.
class SpriteCatalog : public EngineSystem {
public:
    static constexpr const char* kDocument = "Art/sprites";

    struct Sprite {
        std::string file;  // picture file relative to content/, empty for drawn art
        Vec2 size;         // native size, pixels
        Vec2 pivot{0.5f, 0.5f};
    };
    using Sprites = std::unordered_map<std::string, Sprite>;

    explicit SpriteCatalog(Engine& engine);

    // The sprites of the art document among `assets`; nullopt when it is missing or is not an
    // object with a "sprites" object, `error` then saying which. An entry that is not an object,
    // or whose size or pivot is not two numbers, keeps no size (or the centre pivot).
    static std::optional<Sprites> Read(const TextAssets& assets, std::string& error);
    static std::optional<Sprites> Parse(std::string_view text, std::string& error);

    const Sprite* Find(const std::string& id) const;
    // The native size in pixels of a described sprite.
    std::optional<Vec2> NativeSize(const std::string& id) const;
    // Adds or replaces a description (tests, generated sprites).
    void Set(const std::string& id, Sprite sprite) { sprites_[id] = std::move(sprite); }

private:
    Sprites sprites_;
};

}  // namespace engine
