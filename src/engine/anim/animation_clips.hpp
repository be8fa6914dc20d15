#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/engine_system.hpp"

namespace engine {

// Clip lengths in seconds, shipped in the document "Animations/clips": a JSON object that maps a
// controller or skeleton name to an object of clip name → length, for example
// {"Panel": {"Appear": 0.25, "Disappear": 0.25}}. Reached as engine.system<AnimationClips>().
class AnimationClips : public EngineSystem {
public:
    explicit AnimationClips(Engine& engine);

    std::optional<double> Length(const std::string& owner, const std::string& clip) const;
    void Set(const std::string& owner, const std::string& clip, double seconds);

private:
    std::unordered_map<std::string, std::unordered_map<std::string, double>> clips_;
};

}  // namespace engine
