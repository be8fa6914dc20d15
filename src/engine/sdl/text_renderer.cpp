/*
 * Breaks text into lines and draws each line as its own cached texture. Draw settles the size with
 * FitSize, gets a handle from Font, splits the text with WrapLines, then places the textures that
 * Line returns. Measuring uses separate handles that are resized on demand, so those stored by
 * Font keep the size in their key. Line textures and fitted sizes age by the frame counter that
 * EndFrame advances, while fonts stay open until the destructor.
 */
#include "engine/sdl/text_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/log/log.hpp"

namespace engine::sdl {
namespace {

constexpr const char* kDefaultFont = "DejaVuSans";
constexpr const char* kSystemFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype",
    "/usr/local/share/fonts",
};

// The clamp keeps the cast in range and the added half rounds to nearest: 0.5 becomes 128, and 1
// becomes 255.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Fonts are opened at whole sizes, at least 1: 27.5 becomes 28 and 0.2 becomes 1.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// Returns at least one element, even for empty text, and "a\n" gives "a" and "". The block height
// sums rely on this when they subtract one from the line count.
std::vector<std::string> SplitParagraphs(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) {
            return out;
        }
        start = nl + 1;
    }
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {}

// Has to run before SDL_ttf shuts down and before the renderer is destroyed, since both own state
// behind these handles.
TextRenderer::~TextRenderer() {
    for (auto& [key, line] : lines_) {
        SDL_DestroyTexture(line.texture);
    }
    // A font missing under its own name shares the default font's handle: close each once.
    std::set<TTF_Font*> handles;
    for (auto& [key, font] : fonts_) {
        if (font) {
            handles.insert(font);
        }
    }
    for (TTF_Font* font : handles) {
        TTF_CloseFont(font);
    }
    // These handles are opened separately from those in fonts_, and a fallback is not stored under
    // the missing name, so each is closed once.
    for (auto& [name, font] : measuring_) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
}

// Looks directly in the content folder first, then in the system folders in their listed order,
// without descending into subfolders. The error_code overloads make an unreadable folder count as
// not found instead of throwing.
std::filesystem::path TextRenderer::FindFont(const std::string& name) const {
    // Names come from layout documents: only plain file names are looked up, never paths.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        return {};
    }
    std::string file = name;
    // The length test comes first because size() - 4 would wrap around for a shorter name and make
    // substr throw.
    if (file.size() < 4 || file.substr(file.size() - 4) != ".ttf") {
        file += ".ttf";
    }
    std::error_code ec;
    std::filesystem::path own = contentDir_ / "Fonts" / file;
    if (std::filesystem::is_regular_file(own, ec)) {
        return own;
    }
    for (const char* dir : kSystemFontDirs) {
        std::filesystem::path p = std::filesystem::path(dir) / file;
        if (std::filesystem::is_regular_file(p, ec)) {
            return p;
        }
    }
    return {};
}

bool TextRenderer::ok() {
    return Font(kDefaultFont, 16) != nullptr;
}

// Null results are cached as well, so a font that failed to open is not tried again on each draw.
// The path is remembered per name, which spares other sizes of the same font the file search.
TTF_Font* TextRenderer::Font(const std::string& name, int size) {
    auto key = std::make_pair(name, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    auto fileIt = fontFiles_.find(name);
    if (fileIt == fontFiles_.end()) {
        fileIt = fontFiles_.emplace(name, FindFont(name)).first;
    }
    TTF_Font* font = nullptr;
    if (!fileIt->second.empty()) {
        font = TTF_OpenFont(fileIt->second.string().c_str(), size);
    }
    // The recursion goes one level deep at most, as the default font does not fall back to itself.
    // The same handle is then stored under both names.
    if (!font && name != kDefaultFont) {
        font = Font(kDefaultFont, size);
        fonts_[key] = font;
        return font;
    }
    if (!font && !reportedMissing_) {
        reportedMissing_ = true;
        Log::Error("content error: font \"", kDefaultFont,
                   ".ttf\" not found in Fonts/ or the system fonts (install fonts-dejavu-core)");
    }
    fonts_[key] = font;
    return font;
}

// Greedy wrapping: words join the current line while it still fits. If "aa bb" measures 90 and "aa
// bb cc" 130, a width of 100 gives "aa bb" and "cc". An empty paragraph yields one empty line, so
// blank lines keep their height.
std::vector<std::string> TextRenderer::WrapLines(TTF_Font* font, const std::string& text,
                                                 float width) {
    std::vector<std::string> out;
    for (const std::string& paragraph : SplitParagraphs(text)) {
        if (width <= 0) {
            out.push_back(paragraph);
            continue;
        }
        std::string current;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            std::string word =
                paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
            std::string candidate = current.empty() ? word : current + " " + word;
            int w = 0, h = 0;
            TTF_SizeUTF8(font, candidate.c_str(), &w, &h);
            // A first word wider than the limit is accepted whole, as words are not split; it
            // overhangs, and the next word starts a new line.
            if (static_cast<float>(w) <= width || current.empty()) {
                current = candidate;
            } else {
                out.push_back(current);
                current = word;
            }
            if (space == std::string::npos) {
                break;
            }
            pos = space + 1;
        }
        out.push_back(current);
    }
    return out;
}

// The returned handle is shared by all sizes of a name, so its size holds only until the next call
// for that font. A missing font keeps a null entry and hands over to the default.
TTF_Font* TextRenderer::MeasuringFont(const std::string& name, int size) {
    auto it = measuring_.find(name);
    if (it == measuring_.end()) {
        TTF_Font* font = nullptr;
        if (std::filesystem::path file = FindFont(name); !file.empty()) {
            font = TTF_OpenFont(file.string().c_str(), size);
        }
        it = measuring_.emplace(name, font).first;
    }
    if (!it->second) {
        return name == kDefaultFont ? nullptr : MeasuringFont(kDefaultFont, size);
    }
    if (TTF_SetFontSize(it->second, size) != 0) {
        return nullptr;
    }
    return it->second;
}

Vec2 TextRenderer::MeasureWith(TTF_Font* font, const std::string& text, float width,
                               float lineSpacing) {
    auto lines = WrapLines(font, text, width);
    int widest = 0;
    for (const auto& line : lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widest = std::max(widest, w);
    }
    // The last line counts with its full font height instead of the line step: three lines with a
    // step of 30 and a height of 28 take 2 * 30 + 28 = 88. Draw uses the same sum, so a fitted
    // block is aligned by the height it was measured with.
    float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing;
    return {static_cast<float>(widest), lineHeight * static_cast<float>(lines.size() - 1) +
                                            static_cast<float>(TTF_FontHeight(font))};
}

// Without a usable font the result is a zero size.
Vec2 TextRenderer::Measure(const std::string& text, const std::string& fontName, float size,
                           float width, float lineSpacing) {
    TTF_Font* font = MeasuringFont(fontName, PixelSize(size));
    return font ? MeasureWith(font, text, width, lineSpacing) : Vec2{};
}

float TextRenderer::FitSize(const std::string& text, const RectF& rect, const TextStyle& style) {
    if (!style.autoSize) {
        return style.size;
    }
    // If maxSize is below minSize both limits become minSize, and the loop below does not run.
    int high = PixelSize(std::max(style.maxSize, style.minSize));
    int low = PixelSize(style.minSize);
    // The box enters the key in whole pixels, so boxes of 199.8 and 200.3 share the answer
    // computed first. Everything else that changes the layout must be in the key too, or a stale
    // size would be returned.
    std::string key = style.font + '\x1f' + text + '\x1f' + std::to_string(PixelSize(rect.w)) +
                      'x' + std::to_string(PixelSize(rect.h)) + '\x1f' + std::to_string(low) + '-' +
                      std::to_string(high) + '\x1f' + std::to_string(style.lineSpacing) +
                      (style.wrap ? "w" : "");
    if (auto it = fits_.find(key); it != fits_.end()) {
        it->second.lastUsed = frame_;
        return it->second.size;
    }
    // Wrapped text's height does not shrink smoothly with its size, so search every size
    // downwards; a binary search could skip the largest fitting one.
    float chosen = static_cast<float>(low);
    // The lowest size is not measured: with limits 40 and 10 the loop tries 40 to 11, and 10 is
    // the answer even if the text overflows.
    for (int size = high; size > low; --size) {
        Vec2 s = Measure(text, style.font, static_cast<float>(size), style.wrap ? rect.w : 0,
                         style.lineSpacing);
        // Half a pixel of tolerance lets text 200 wide fit a box of 199.6.
        if (s.x <= rect.w + 0.5f && s.y <= rect.h + 0.5f) {
            chosen = static_cast<float>(size);
            break;
        }
    }
    fits_[key] = Fit{chosen, frame_};
    return chosen;
}

// The returned pointer stays valid while other lines are added, because unordered_map does not
// move its elements, but not past an EndFrame that evicts the line. Failures are not cached and
// are tried again on the next call.
TextRenderer::LineTexture* TextRenderer::Line(const std::string& fontName, int size,
                                              const std::string& line) {
    std::string key = fontName + '\x1f' + std::to_string(size) + '\x1f' + line;
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(fontName, size);
    if (!font) {
        return nullptr;
    }
    // Rendered white; each draw tints it with its own colour and alpha.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    LineTexture entry{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &lines_.emplace(std::move(key), entry).first->second;
}

// The size is worked out before the early returns, so the caller gets it even when nothing is
// drawn.
float TextRenderer::Draw(const std::string& text, const RectF& rect, const TextStyle& style,
                         float alpha) {
    float size = FitSize(text, rect, style);
    if (text.empty()) {
        return size;
    }
    int px = PixelSize(size);
    TTF_Font* font = Font(style.font, px);
    if (!font) {
        return size;
    }
    // A width of 0 turns off word wrapping only; newlines still break the text.
    auto lines = WrapLines(font, text, style.wrap ? rect.w : 0);
    float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
    float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) +
                        static_cast<float>(TTF_FontHeight(font));
    float y = rect.y;
    if (style.alignY == TextAlignY::Middle) {
        // A block taller than the box gives a negative offset and so sticks out equally above and
        // below.
        y = rect.y + (rect.h - blockHeight) * 0.5f;
    } else if (style.alignY == TextAlignY::Bottom) {
        y = rect.bottom() - blockHeight;
    }
    for (const auto& line : lines) {
        // Empty lines have no texture but still move y down.
        if (!line.empty()) {
            if (LineTexture* tex = Line(style.font, px, line)) {
                float x = rect.x;
                if (style.alignX == TextAlignX::Center) {
                    x = rect.x + (rect.w - static_cast<float>(tex->width)) * 0.5f;
                } else if (style.alignX == TextAlignX::Right) {
                    x = rect.right() - static_cast<float>(tex->width);
                }
                // Set on each draw because texts of different colours share one line texture.
                SDL_SetTextureColorMod(tex->texture, Channel(style.color.r), Channel(style.color.g),
                                       Channel(style.color.b));
                SDL_SetTextureAlphaMod(tex->texture, Channel(style.color.a * alpha));
                // Whole-pixel positions keep linear filtering from blurring the glyphs. Only the
                // copy is rounded; y keeps its fraction, so rounding errors do not add up over
                // many lines.
                SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(tex->width),
                              static_cast<float>(tex->height)};
                SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
            }
        }
        y += lineHeight;
    }
    return size;
}

// With 120 frames, a line last used in frame 10 goes when the counter reaches 131. Textures are
// destroyed before their entries are erased; fitted sizes own nothing and can simply be dropped.
void TextRenderer::EndFrame(int frames) {
    ++frame_;
    std::erase_if(fits_,
                  [&](const auto& entry) { return frame_ - entry.second.lastUsed > frames; });
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > frames) {
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
