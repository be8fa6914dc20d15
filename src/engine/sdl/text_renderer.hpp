#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/sdl/painter.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// Horizontal and vertical placement of text lines inside their rectangle.
enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };

struct TextStyle {
    std::string font = "DejaVuSans";
    float size = 28;  // pixels
    Color color = Color::White();
    TextAlignX alignX = TextAlignX::Center;
    TextAlignY alignY = TextAlignY::Middle;
    float lineSpacing = 1;
    bool wrap = true;
    // When set, the largest whole size from maxSize down to minSize at which the text fits.
    bool autoSize = false;
    float minSize = 10;
    float maxSize = 72;
};

// Text through SDL_ttf: fonts by name and size, words wrapped to a width, lines aligned in a
// rectangle, rendered line textures kept in a cache so a static screen costs no rasterising.
class TextRenderer {
public:
    // `contentDir` holds the game's own fonts under Fonts/; system fonts are the fallback.
    TextRenderer(SDL_Renderer* renderer, std::filesystem::path contentDir);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Whether the default font could be found; a missing one is reported once as a content error.
    bool ok();

    // Lays out and draws `text` inside `rect`. Returns the pixel size used.
    float Draw(const std::string& text, const RectF& rect, const TextStyle& style, float alpha = 1);
    // Size of the text block laid out at `size` pixels, wrapped to `width` (0: no wrapping).
    Vec2 Measure(const std::string& text, const std::string& font, float size, float width,
                 float lineSpacing = 1);
    // The size autoSize would pick for `text` in `rect`.
    float FitSize(const std::string& text, const RectF& rect, const TextStyle& style);

    // Forgets line textures unused for `frames` frames; call once a frame.
    void EndFrame(int frames = 120);
    size_t cachedLines() const { return lines_.size(); }

    // Where a font of that name is found, or empty.
    std::filesystem::path FindFont(const std::string& name) const;

private:
    struct LineTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
    };
    TTF_Font* Font(const std::string& name, int size);
    // One font per name, resized for measuring, so that searching for a fitting size does not
    // open the font file once per candidate size.
    TTF_Font* MeasuringFont(const std::string& name, int size);
    Vec2 MeasureWith(TTF_Font* font, const std::string& text, float width, float lineSpacing);
    std::vector<std::string> WrapLines(TTF_Font* font, const std::string& text, float width);
    LineTexture* Line(const std::string& fontName, int size, const std::string& line);

    SDL_Renderer* renderer_;
    std::filesystem::path contentDir_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, std::filesystem::path> fontFiles_;
    std::unordered_map<std::string, LineTexture> lines_;
    std::unordered_map<std::string, TTF_Font*> measuring_;
    struct Fit {
        float size = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Fit> fits_;  // auto sizes by text, font, box and limits
    std::int64_t frame_ = 0;
    bool reportedMissing_ = false;
};

}  // namespace engine::sdl
