#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/sdl/sprite_book.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class Painter;

// Procedural sprites drawn once into textures at the pixel size they are shown at, then copied:
// a still screen of many sprites costs one blit each instead of every shape's triangles, and a
// faded sprite fades as one picture (its inner shapes do not show through each other). A size
// seen in only one frame (a sprite growing in a tween) is drawn directly instead, so animation
// does not fill the cache.
class SpriteTextureCache {
public:
    SpriteTextureCache(SDL_Renderer* renderer, Painter& painter);
    ~SpriteTextureCache();
    SpriteTextureCache(const SpriteTextureCache&) = delete;
    SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

    // The sprite drawn at width × height pixels with `shade`, or null when it should be drawn
    // directly this time. `bakeNow` bakes on the first request (a caller that can only draw the
    // sprite as a texture, such as a radial fill). `opaque`, when given, says whether the texture
    // has no transparent pixel: it may then be copied without blending while drawn at full alpha.
    // Textures are handed out set to blend.
    SDL_Texture* Get(const std::string& id, const SpriteBook::Sprite& sprite, int width, int height,
                     const Shade& shade, bool bakeNow = false, bool* opaque = nullptr);
    // Forgets textures unused for `frames` frames; call once a frame.
    void EndFrame(int frames = 300);
    size_t size() const { return textures_; }

    static constexpr int kMaxSide = 2048;  // pixels; larger sprites are always drawn directly

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = -1;  // frame of the last request; -1: never
        int requests = 0;
        bool opaque = false;  // no pixel of the texture is transparent
    };
    SDL_Texture* Bake(const SpriteBook::Sprite& sprite, int width, int height, const Shade& shade,
                      bool& opaque);

    SDL_Renderer* renderer_;
    Painter& painter_;
    std::unordered_map<std::string, Entry> entries_;
    std::int64_t frame_ = 0;
    size_t textures_ = 0;
};

}  // namespace engine::sdl
