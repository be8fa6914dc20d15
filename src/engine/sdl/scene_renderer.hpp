#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/vec.hpp"
#include "engine/sdl/painter.hpp"
#include "engine/sdl/sprite_book.hpp"
#include "engine/sdl/sprite_texture_cache.hpp"
#include "engine/sdl/text_renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Engine;
class Image;
class SpriteRenderer;
class Text;
class WorldText;
}  // namespace engine

namespace engine::sdl {

// What the last frame drew (benchmarks and tests look at it).
struct RenderStats {
    int sprites = 0;
    int images = 0;
    int texts = 0;
    int worldTexts = 0;
};

// Draws the engine's scene graph into an SDL renderer: world sprites back to front, then every
// canvas. Sprite ids resolve to the procedural art of "Art/sprites" first, then to picture files of
// the sprite catalogue, and otherwise draw as a flat rectangle of the element's colour.
class SceneRenderer {
public:
    SceneRenderer(Engine& engine, SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one whole frame over the background colour. The engine's Screen must already hold the
    // renderer's output size.
    void Render();

    // A digest of everything the next frame would draw: equal digests mean an identical picture,
    // which lets the window sleep instead of redrawing a still screen.
    std::uint64_t Signature();

    Color background{0.98f, 0.94f, 0.88f, 1};  // warm paper
    Painter& painter() { return painter_; }
    TextRenderer& text() { return text_; }
    const SpriteBook& art() const { return art_; }
    const RenderStats& stats() const { return stats_; }
    const SpriteTextureCache& bakedSprites() const { return baked_; }

private:
    void DrawWorldSprite(const SpriteRenderer& sprite);
    void DrawImage(const Image& image, float alpha);
    void DrawWorldText(const WorldText& label);
    // The share `amount` of a sprite's picture swept clockwise from 12 o'clock about its centre,
    // through `place` (the sprite's turn and mirroring).
    void DrawRadialFill(const std::string& id, const RectF& rect, const Shade& shade, float amount,
                        const Affine& place);
    void DrawText(const Text& text, float alpha);
    // Draws a sprite id into a rectangle, turned by `degrees` about `pivot` (a point inside the
    // rectangle, in pixels from its corner) and mirrored; false when neither the art book nor a
    // file has it.
    bool DrawSpriteId(const std::string& id, const RectF& rect, const Shade& shade,
                      float degrees = 0, Vec2 pivot = {}, bool flipX = false, bool flipY = false);
    SDL_Texture* FileTexture(const std::string& id);
    void LoadArt();

    Engine& engine_;
    SDL_Renderer* renderer_;
    Painter painter_;
    TextRenderer text_;
    SpriteBook art_;
    SpriteTextureCache baked_;
    std::unordered_map<std::string, SDL_Texture*> files_;  // null: tried and failed
    RenderStats stats_;
};

}  // namespace engine::sdl
