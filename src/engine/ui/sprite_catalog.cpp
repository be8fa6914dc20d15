#include "engine/ui/sprite_catalog.hpp"

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"

namespace engine {

SpriteCatalog::SpriteCatalog(Engine& engine) {
    const auto doc = engine.assets().Load("Sprites/sprites");
    if (!doc) {
        return;
    }
    nlohmann::json json;
    std::string error;
    if (!json::Parse(doc->text, json, error) || !json.is_object()) {
        Log::Error("Sprites/sprites is not a JSON object; sprites keep no native size");
        return;
    }
    for (const auto& [id, entry] : json.items()) {
        if (!entry.is_object()) {
            continue;
        }
        Sprite sprite;
        sprite.file = entry.value("file", std::string());
        sprite.size = {entry.value("width", 0.0f), entry.value("height", 0.0f)};
        if (const auto it = entry.find("pivot");
            it != entry.end() && it->is_array() && it->size() == 2) {
            sprite.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        }
        sprites_[id] = std::move(sprite);
    }
}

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
