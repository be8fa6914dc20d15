/*
 * Loads sprite sizes and pivots from a JSON document into a map keyed by sprite id. The
 * constructor and Read share Parse but treat failure differently: the constructor logs a parse
 * error and leaves the catalogue empty, while Read hands the reason back as text. NativeSize
 * answers only for a size that is positive on both axes, so an unknown sprite and one without a
 * usable size look the same to its caller.
 */
#include "engine/ui/sprite_catalog.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/text_assets.hpp"
#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {

// Accepts only an array of exactly two numbers: [64, 32] is read, while [64] counts as absent, and
// the caller then chooses the default.
std::optional<Vec2> Pair(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number()) {
        return std::nullopt;
    }
    return Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

SpriteCatalog::SpriteCatalog(Engine& engine) {
    // Without the document (a test's own content folder) the catalogue starts empty; the renderer
    // says so when it needs the art.
    const auto doc = engine.assets().Load(kDocument);
    if (!doc) {
        return;
    }
    std::string error;
    if (auto sprites = Parse(doc->text, error)) {
        sprites_ = std::move(*sprites);
    } else {
        Log::Error(error, "; sprites keep no native size");
    }
}

std::optional<SpriteCatalog::Sprites> SpriteCatalog::Read(const TextAssets& assets,
                                                          std::string& error) {
    const auto doc = assets.Load(kDocument);
    if (!doc) {
        error = std::string(kDocument) + " is missing";
        return std::nullopt;
    }
    return Parse(doc->text, error);
}

std::optional<SpriteCatalog::Sprites> SpriteCatalog::Parse(std::string_view text,
                                                           std::string& error) {
    nlohmann::json json;
    std::string parseError;
    if (!json::Parse(text, json, parseError)) {
        error = std::string(kDocument) + ": " + parseError;
        return std::nullopt;
    }
    // Using end() for a root that is not an object lets the next check cover a wrong root, a
    // missing key and a value of the wrong type together.
    const auto list = json.is_object() ? json.find("sprites") : json.end();
    if (list == json.end() || !list->is_object()) {
        error = std::string(kDocument) + " has no \"sprites\" object";
        return std::nullopt;
    }
    Sprites sprites;
    for (const auto& [id, entry] : list->items()) {
        Sprite sprite;
        if (entry.is_object()) {
            // An unreadable size does not fail the document: the sprite is kept with a zero size,
            // so Find returns it while NativeSize gives nothing.
            sprite.size = Pair(entry, "size").value_or(Vec2{});
            sprite.pivot = Pair(entry, "pivot").value_or(sprite.pivot);
        }
        sprites.emplace(id, std::move(sprite));
    }
    return sprites;
}

// The result points into sprites_, so it must not outlive the catalogue.
const SpriteCatalog::Sprite* SpriteCatalog::Find(const std::string& id) const {
    const auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::optional<Vec2> SpriteCatalog::NativeSize(const std::string& id) const {
    const Sprite* sprite = Find(id);
    if (!sprite || sprite->size.x <= 0 || sprite->size.y <= 0) {
        return std::nullopt;
    }
    return sprite->size;
}

}  // namespace engine
