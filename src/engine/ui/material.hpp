#pragma once

#include <string>

#include "engine/math/vec.hpp"

namespace engine {

// How a UI element or sprite is shaded. A material is a value: copying one gives an independent
// instance that may be changed without touching the original.
//
// Renderer: multiply the element's colour by `tint`, then blend each pixel towards its grey value
// (luminance) by `greyscale` (0: full colour, 1: grey), and add `brightness` (−1..1) to each
// channel.
struct Material {
    std::string name = "Default";
    Color tint = Color::White();
    float greyscale = 0;
    float brightness = 0;

    bool operator==(const Material&) const = default;

    static Material Normal() { return {}; }
    static Material Pressed() { return {"Pressed", {0.78f, 0.78f, 0.78f, 1}, 0, 0}; }
    static Material Disabled() { return {"Disabled", Color::White(), 1, 0}; }
};

// A new material copied from `material`, to be changed on its own (dress-room previews tint their
// copy without touching the shared look).
inline Material CreateMaterialInstance(const Material& material) {
    Material copy = material;
    copy.name = material.name + " (Instance)";
    return copy;
}

}  // namespace engine
