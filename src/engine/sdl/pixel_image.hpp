#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/math/vec.hpp"

struct SDL_Renderer;

namespace engine::sdl {

// A frame read back from a renderer, 8-bit RGBA per pixel, rows top to bottom.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // Colour at (x, y), channels 0..1; transparent black outside the image.
    Color At(int x, int y) const;

    // Reads the renderer's current target.
    static std::optional<PixelImage> Read(SDL_Renderer* renderer);
    static std::optional<PixelImage> LoadPng(const std::filesystem::path& path);
    // Writes a PNG through a temporary file and a rename, so a reader never sees half a picture.
    bool SavePng(const std::filesystem::path& path) const;
};

}  // namespace engine::sdl
