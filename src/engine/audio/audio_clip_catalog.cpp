/*
 * Turns the JSON clip list into a map from clip name to length, file and music flag. Load fetches
 * the document and hands it to Parse, which checks each entry before adding it; Load converts what
 * Parse throws into an empty catalogue. Lookups afterwards work on the map alone.
 */
#include "engine/audio/audio_clip_catalog.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/text_assets.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"

namespace engine {

AudioClipCatalog AudioClipCatalog::Load(const TextAssets& assets) {
    const auto document = assets.Load("Audio/clips");
    if (!document) {
        Log::Error(
            "audio: the clip catalogue \"Audio/clips\" is missing; every sound plays as nothing");
        return {};
    }
    try {
        return Parse(document->text);
    } catch (const std::exception& error) {
        Log::Error("audio: the clip catalogue \"Audio/clips\" is unreadable (", error.what(),
                   "); every sound plays as nothing");
        return {};
    }
}

// All or nothing: one bad entry throws away the entries already read.
AudioClipCatalog AudioClipCatalog::Parse(std::string_view json) {
    nlohmann::json root;
    std::string error;
    if (!json::Parse(json, root, error)) {
        throw std::runtime_error(error);
    }
    if (!root.is_object() || !root.contains("clips") || !root["clips"].is_array()) {
        throw std::runtime_error("expected an object with a \"clips\" array");
    }
    AudioClipCatalog catalog;
    for (const auto& entry : root["clips"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("length") || !entry["length"].is_number()) {
            throw std::runtime_error("every clip needs a \"name\" and a \"length\" in seconds");
        }
        AudioClipInfo clip;
        clip.name = entry["name"].get<std::string>();
        clip.length = entry["length"].get<double>();
        // NaN would slip past `<= 0`, since comparisons with it are false, hence the separate
        // finite check.
        if (clip.name.empty() || !std::isfinite(clip.length) || clip.length <= 0) {
            throw std::runtime_error("clip \"" + clip.name +
                                     "\" needs a name and a positive length");
        }
        // Optional fields of the wrong type are ignored like absent ones, leaving the defaults.
        if (entry.contains("file") && entry["file"].is_string()) {
            clip.file = entry["file"].get<std::string>();
        }
        if (entry.contains("music") && entry["music"].is_boolean()) {
            clip.music = entry["music"].get<bool>();
        }
        // Has to come before Add, which would silently overwrite the earlier clip.
        if (catalog.Find(clip.name)) {
            throw std::runtime_error("clip \"" + clip.name + "\" is listed twice");
        }
        catalog.Add(std::move(clip));
    }
    return catalog;
}

void AudioClipCatalog::Add(AudioClipInfo clip) {
    // The key is copied out first because the clip, its name included, is moved in the same call.
    std::string name = clip.name;
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

// The pointer refers into the map. Adding other clips leaves it valid, but it must not outlive the
// catalogue.
const AudioClipInfo* AudioClipCatalog::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

double AudioClipCatalog::Length(const std::string& name) const {
    const AudioClipInfo* clip = Find(name);
    return clip ? clip->length : 0;
}

}  // namespace engine
