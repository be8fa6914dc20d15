/*
 * Loads clip lengths into a two-level table, owner then clip, at construction; Length and Set then
 * work on that table alone.
 */
#include "engine/anim/animation_clips.hpp"

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"

namespace engine {

AnimationClips::AnimationClips(Engine& engine) {
    const auto doc = engine.assets().Load("Animations/clips");
    if (!doc) {
        // A missing document leaves the table empty, so every lookup gives nullopt until Set adds
        // a length.
        return;
    }
    // A malformed shipped document is a content error: it throws.
    nlohmann::json json;
    std::string error;
    if (!json::Parse(doc->text, json, error)) {
        throw std::runtime_error("Animations/clips: " + error);
    }
    for (const auto& [owner, clips] : json.items()) {
        for (const auto& [clip, length] : clips.items()) {
            // A length that is not a number makes get throw, which also ends construction.
            clips_[owner][clip] = length.get<double>();
        }
    }
}

std::optional<double> AnimationClips::Length(const std::string& owner,
                                             const std::string& clip) const {
    // Uses find because operator[] would insert an entry for an unknown name.
    const auto o = clips_.find(owner);
    if (o == clips_.end()) {
        return std::nullopt;
    }
    const auto c = o->second.find(clip);
    if (c == o->second.end()) {
        return std::nullopt;
    }
    return c->second;
}

void AnimationClips::Set(const std::string& owner, const std::string& clip, double seconds) {
    // Creates the owner or clip if absent and replaces a length already there.
    clips_[owner][clip] = seconds;
}

}  // namespace engine
