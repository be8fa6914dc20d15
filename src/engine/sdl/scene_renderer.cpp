/*
 * Turns world sprites, world labels and UI graphics into SDL draw calls, one whole frame per
 * Render(). Sprites and images meet in DrawSpriteId, which chooses between a baked texture, the
 * painter's own shapes and a picture file; partial fills add clips, pies or a triangle fan. The
 * painter's alpha and transform are state shared by these methods: a method sets the alpha it
 * needs before drawing, and whichever sets a transform resets it afterwards. DrawText is the
 * exception, handing its alpha straight to the text renderer. Textures loaded from files stay in
 * files_ until destruction.
 */
#include "engine/sdl/scene_renderer.hpp"

#include "engine/sdl/frame_signature.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/app/fatal_error.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_text.hpp"
#include "engine/ui/world_view.hpp"

namespace engine::sdl {
namespace {

// Works per channel, alpha included, and does not clamp: white leaves the other colour as it is,
// and two alphas of 0.5 give 0.25.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

RectF ToRectF(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Folds the element's colour into the material's tint, so one Shade::Apply covers both. Applying
// the result to white gives the element's flat colour, which is how text and the plain rectangles
// get theirs.
Shade ShadeOf(Color color, const Material& material) {
    return Shade{Multiply(color, material.tint), material.greyscale, material.brightness};
}

// Radial fill origins in painter angles (0 = up, clockwise): bottom, right, top, left.
float RadialStart(int origin) {
    static constexpr float kStarts[4] = {180, 90, 0, 270};
    // The second modulo keeps the index in 0..3 for negative origins: -1 % 4 is -1 in C++, plus 4
    // is 3, so the start is 270. An origin of 5 wraps to 1 and starts at 90.
    return kStarts[((origin % 4) + 4) % 4];
}

TextAlignX AlignX(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlignX::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlignX::Right;
        default:
            return TextAlignX::Center;
    }
}

TextAlignY AlignY(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return TextAlignY::Top;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return TextAlignY::Bottom;
        default:
            return TextAlignY::Middle;
    }
}

// Clamps before the cast, because converting an out-of-range float to Uint8 is undefined. Adding
// 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// baked_ is built from painter_, so painter_ has to stay declared before it in the class: members
// are initialised in declaration order, whatever this list says. LoadArt can throw FatalError out
// of here; the destructor does not run then, but files_ is still empty.
SceneRenderer::SceneRenderer(Engine& engine, SDL_Renderer* renderer)
    : engine_(engine),
      renderer_(renderer),
      painter_(renderer),
      text_(renderer, engine.paths().contentPath),
      baked_(renderer, painter_) {
    LoadArt();
    text_.ok();  // reports a missing default font once, at start rather than mid-game
}

// The renderer has to outlive this object, since SDL frees a renderer's textures along with it.
// Null entries are remembered failures and own nothing.
SceneRenderer::~SceneRenderer() {
    for (auto& [id, texture] : files_) {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
    }
}

// A missing document is only logged and leaves art_ empty, so ids then resolve through catalogue
// files or end as flat rectangles. A document that is present but malformed is fatal.
void SceneRenderer::LoadArt() {
    auto doc = engine_.assets().Load("Art/sprites");
    if (!doc) {
        Log::Error("content error: the sprite art document \"Art/sprites.json\" is missing");
        return;
    }
    // A malformed shipped document stops the game with one line naming it.
    try {
        art_ = SpriteBook::Parse(doc->text);
    } catch (const std::exception& e) {
        throw FatalError(std::string("content error: Art/sprites.json: ") + e.what());
    }
    // Native sizes and pivots of the procedural sprites for layouts (Image::SetNativeSize) and
    // world sprites; a description of the catalogue's own wins.
    auto& catalog = engine_.system<SpriteCatalog>();
    for (const auto& [id, sprite] : art_.sprites()) {
        if (!catalog.Find(id)) {
            // The empty file name marks an entry without a picture file, which FileTexture answers
            // with null. DrawWorldSprite later reads the pivot stored here.
            catalog.Set(id, SpriteCatalog::Sprite{"", sprite.size, sprite.pivot});
        }
    }
}

void SceneRenderer::Render() {
    stats_ = {};
    // painter() hands the painter out to other code, so transform and alpha are put back to known
    // values before the first draw.
    painter_.ResetTransform();
    painter_.SetAlpha(1);
    painter_.Clear(background);
    for (SpriteRenderer* sprite : WorldDrawOrder(engine_)) {
        DrawWorldSprite(*sprite);
    }
    for (WorldText* label : WorldTextDrawOrder(engine_)) {
        DrawWorldText(*label);
    }
    for (const UiDrawItem& item : UiDrawOrder(engine_)) {
        // Push and pop hang on the same flag and sit outside the alpha test, so the clip stack
        // stays balanced even when the item itself is invisible.
        if (item.clipped) {
            painter_.PushClip(ToRectF(item.clip));
        }
        float alpha = item.graphic->GroupAlpha();
        if (alpha > 0) {
            if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
                DrawImage(*image, alpha);
            } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
                DrawText(*text, alpha);
            }
        }
        if (item.clipped) {
            painter_.PopClip();
        }
    }
    painter_.SetAlpha(1);
    // Both helpers hear of the frame's end only after the last draw that uses them.
    text_.EndFrame();
    baked_.EndFrame();
}

std::uint64_t SceneRenderer::Signature() {
    return FrameSignature(engine_);
}

// Looks an id up on disk once and remembers the answer, null included. A bad entry is therefore
// logged a single time instead of on each frame, and a file that appears later is not noticed by
// this renderer.
SDL_Texture* SceneRenderer::FileTexture(const std::string& id) {
    if (auto it = files_.find(id); it != files_.end()) {
        return it->second;
    }
    SDL_Texture* texture = nullptr;
    const SpriteCatalog::Sprite* sprite = engine_.system<SpriteCatalog>().Find(id);
    if (sprite && !sprite->file.empty()) {
        std::filesystem::path rel(sprite->file);
        // An absolute path would replace contentPath in the join below, and a ".." component would
        // climb out of it. Whole components are compared, so "ui/../../a.png" is refused while
        // "a..b.png" passes.
        bool safe = rel.is_relative() &&
                    std::none_of(rel.begin(), rel.end(), [](const auto& p) { return p == ".."; });
        std::filesystem::path full = engine_.paths().contentPath / rel;
        if (!safe) {
            Log::Error("content error: sprite \"", id,
                       "\" names a file outside the content folder");
        } else if (!std::filesystem::is_regular_file(full)) {
            Log::Error("content error: sprite \"", id, "\" file ", sprite->file, " is missing");
        } else {
            texture = IMG_LoadTexture(renderer_, full.string().c_str());
            if (!texture) {
                Log::Error("content error: sprite \"", id, "\" file ", sprite->file,
                           " cannot be read: ", IMG_GetError());
            }
        }
    }
    files_[id] = texture;
    return texture;
}

// A book sprite is copied from its baked texture or, when the cache gives none, painted shape by
// shape; any other id needs a picture file. The alpha the caller set on the painter also reaches
// textures, through the alpha mod.
bool SceneRenderer::DrawSpriteId(const std::string& id, const RectF& rect, const Shade& shade,
                                 float degrees, Vec2 pivot, bool flipX, bool flipY) {
    SDL_Texture* texture = nullptr;
    Color mod = Color::White();
    bool opaque = false;
    if (const SpriteBook::Sprite* sprite = art_.Find(id)) {
        // The cache is asked for the size in whole pixels, so a width of 99.6 requests 100. The
        // shade goes in here as well, which is why mod stays white for baked textures.
        texture = baked_.Get(id, *sprite, static_cast<int>(std::lround(rect.w)),
                             static_cast<int>(std::lround(rect.h)), shade, false, &opaque);
        if (!texture) {
            bool turned = degrees != 0 || flipX || flipY;
            if (turned) {
                // The painter turns about a screen point, so the pivot is offset by the
                // rectangle's corner.
                painter_.SetTransform(
                    Affine::About({rect.x + pivot.x, rect.y + pivot.y}, degrees, flipX, flipY));
            }
            SpriteBook::DrawSprite(painter_, *sprite, rect, shade);
            if (turned) {
                painter_.ResetTransform();
            }
            return true;
        }
    } else {
        texture = FileTexture(id);
        if (!texture) {
            return false;
        }
        // A picture file brings its own colours, so the shade reaches it as a single multiplier:
        // the shade applied to white.
        mod = shade.Apply(Color::White());
    }
    // Colour and alpha mods stay on a texture between draws, and one cached texture may serve
    // several elements, so both are set before each copy.
    SDL_SetTextureColorMod(texture, Channel(mod.r), Channel(mod.g), Channel(mod.b));
    const Uint8 alpha = Channel(mod.a * painter_.alpha());
    SDL_SetTextureAlphaMod(texture, alpha);
    // An opaque picture at full alpha is copied rather than blended: a full-screen floor is most
    // of a frame's pixels, and the copy costs the software renderer a fraction of the blend.
    if (opaque && alpha == 255) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
    if (degrees != 0 || flipX || flipY) {
        // SDL measures this centre from the corner of dst, so the pivot goes in without the
        // rectangle's position.
        SDL_FPoint center{pivot.x, pivot.y};
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, &center,
                          static_cast<SDL_RendererFlip>(flip));
    } else {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    }
    return true;
}

void SceneRenderer::DrawWorldSprite(const SpriteRenderer& sprite) {
    const Transform& t = sprite.gameObject().transform();
    const WorldView& view = engine_.system<WorldView>();
    Vec2 size = sprite.DrawSize();
    Vec3 scale = t.lossyScale();
    float ppu = view.pixelsPerUnit();
    // The scale's sign is dropped here and comes back as mirroring below. A size of 2 at scale
    // -1.5 and 40 pixels per unit gives 120 pixels.
    float w = size.x * std::abs(scale.x) * ppu, h = size.y * std::abs(scale.y) * ppu;
    if (w <= 0 || h <= 0) {
        return;
    }
    Vec2 pivot{0.5f, 0.5f};
    // LoadArt has copied the book's pivots into the catalogue, so one lookup serves procedural and
    // file sprites; an unknown id turns about its middle.
    if (const auto* described = engine_.system<SpriteCatalog>().Find(sprite.sprite)) {
        pivot = described->pivot;
    }
    Vec2 at = view.WorldToScreen(t.position().xy());
    // Places the rectangle so that its pivot lands on the projected position: pivot (0.5, 1), 100
    // by 50 pixels, at (300, 200) gives the corner (250, 150).
    RectF rect{at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    // A mirrored sprite on a negatively scaled axis is mirrored twice, which cancels out.
    bool flipX = sprite.flipX != (scale.x < 0), flipY = sprite.flipY != (scale.y < 0);
    painter_.SetAlpha(1);
    Shade shade = ShadeOf(sprite.color, sprite.material);
    Vec2 turnAbout{pivot.x * w, pivot.y * h};
    // A partial fill is up to two layers: the whole sprite at fillBackAlpha, then the swept share
    // at full alpha on top. The alpha has to return to 1 in between, or the sweep would be as
    // faint as its backing.
    if (sprite.fillAmount < 1) {
        if (sprite.fillBackAlpha > 0 && !sprite.sprite.empty()) {
            painter_.SetAlpha(sprite.fillBackAlpha);
            DrawSpriteId(sprite.sprite, rect, shade, t.yaw(), turnAbout, flipX, flipY);
            painter_.SetAlpha(1);
        }
        if (sprite.fillAmount > 0) {
            DrawRadialFill(
                sprite.sprite, rect, shade, sprite.fillAmount,
                Affine::About({rect.x + turnAbout.x, rect.y + turnAbout.y}, t.yaw(), flipX, flipY));
        }
        ++stats_.sprites;
        return;
    }
    // An empty id skips the lookup, and an id nothing can draw returns false; both end as a flat
    // rectangle turned about the pivot's screen point.
    if (sprite.sprite.empty() ||
        !DrawSpriteId(sprite.sprite, rect, shade, t.yaw(), turnAbout, flipX, flipY)) {
        if (t.yaw() != 0) {
            painter_.SetTransform(Affine::About(at, t.yaw(), false, false));
        }
        painter_.FillRect(rect, shade.Apply(Color::White()));
        painter_.ResetTransform();
    }
    ++stats_.sprites;
}

// Needs a rectangle of positive width and height, because texture coordinates are divided by both;
// DrawWorldSprite returns early otherwise.
void SceneRenderer::DrawRadialFill(const std::string& id, const RectF& rect, const Shade& shade,
                                   float amount, const Affine& place) {
    const float sweep = 360.0f * std::clamp(amount, 0.0f, 1.0f);
    const SpriteBook::Sprite* art = id.empty() ? nullptr : art_.Find(id);
    // Only ids in the art book get a texture to cut. Any other id takes the pie below in shaded
    // white.
    SDL_Texture* texture = art ? baked_.Get(id, *art, static_cast<int>(std::lround(rect.w)),
                                            static_cast<int>(std::lround(rect.h)), shade, true)
                               : nullptr;
    if (!texture) {
        // No picture to cut: a pie of the sprite's main colour over its round part.
        painter_.SetTransform(place);
        painter_.FillPie(rect.center(), std::min(rect.w, rect.h) * 0.5f, 0, sweep,
                         shade.Apply(art ? art->main : Color::White()));
        painter_.ResetTransform();
        return;
    }
    // The picture itself, cut along the rays from its centre: a fan whose rim runs along the
    // rectangle's edge (through every corner the sweep passes), so nothing is stretched.
    const Vec2 c = rect.center();
    const float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
    // Angles run clockwise from straight up, hence half width over half height. A square gives 45;
    // a 200 by 100 rectangle gives about 63.4, with the other corners near 116.6, 243.4 and 296.6.
    const float corner = std::atan2(hw, hh) * 180.0f / 3.14159265f;
    std::vector<float> angles{0};
    for (float a : {corner, 180 - corner, 180 + corner, 360 - corner}) {
        // The corners come in rising order and the strict test drops one that equals the sweep,
        // which would add an empty triangle. A square swept by 90 degrees yields 0, 45, 90.
        if (a > 0 && a < sweep) {
            angles.push_back(a);
        }
    }
    angles.push_back(sweep);
    // The baked texture already carries the shade, so the vertices stay white and add only the
    // alpha.
    const Uint8 alpha = Channel(painter_.alpha());
    auto vertex = [&](Vec2 p) {
        SDL_Vertex v{};
        // Only the position goes through place; the texture coordinate comes from the unturned
        // point, so the picture turns and mirrors together with its cut.
        const Vec2 at = place.Apply(p);
        v.position = {at.x, at.y};
        v.color = {255, 255, 255, alpha};
        v.tex_coord = {(p.x - rect.x) / rect.w, (p.y - rect.y) / rect.h};
        return v;
    };
    std::vector<SDL_Vertex> fan;
    // Follows a ray from the centre to whichever side it meets first. In a 200 by 100 rectangle at
    // 45 degrees the sides lie about 141.4 and 70.7 away, so the point is 50 right and 50 up, on
    // the top edge. A ray parallel to a side gets a huge distance instead of a division by zero.
    auto onEdge = [&](float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        const float dx = std::sin(r), dy = -std::cos(r);
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float reach = std::min(tx, ty);
        return Vec2{c.x + dx * reach, c.y + dy * reach};
    };
    // Each pair of neighbouring angles makes one triangle with the centre, at most five: start,
    // four corners and sweep end.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        fan.push_back(vertex(c));
        fan.push_back(vertex(onEdge(angles[i])));
        fan.push_back(vertex(onEdge(angles[i + 1])));
    }
    SDL_RenderGeometry(renderer_, texture, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
}

void SceneRenderer::DrawWorldText(const WorldText& label) {
    const WorldTextPlacement placed = PlaceWorldText(label, engine_.system<WorldView>());
    // A label smaller than one pixel is skipped and not counted.
    if (placed.pixelSize < 1) {
        return;
    }
    painter_.SetAlpha(1);
    TextStyle style;
    style.font = label.font;
    style.size = placed.pixelSize;
    style.wrap = false;
    style.alignX = TextAlignX::Center;
    style.alignY = TextAlignY::Middle;
    // A box far wider than any label, centred on the point: lines centre on it without wrapping.
    const float wide = placed.pixelSize * 64;
    const RectF box{placed.center.x - wide * 0.5f, placed.center.y - placed.pixelSize, wide,
                    placed.pixelSize * 2};
    if (placed.outlinePixels > 0) {
        style.color = label.outlineColor;
        // The outline fades together with the label instead of staying behind when the text turns
        // transparent.
        style.color.a *= placed.color.a;
        const float o = placed.outlinePixels;
        // The diagonal steps use 0.7, about 1/√2, so all eight copies lie about equally far out:
        // an outline of 2 pixels shifts them by 1.4 each way.
        static constexpr float kRing[8][2] = {{-1, 0},       {1, 0},         {0, -1},
                                              {0, 1},        {-0.7f, -0.7f}, {0.7f, -0.7f},
                                              {-0.7f, 0.7f}, {0.7f, 0.7f}};
        for (const auto& step : kRing) {
            RectF shifted = box;
            shifted.x += step[0] * o;
            shifted.y += step[1] * o;
            text_.Draw(label.text, shifted, style);
        }
    }
    // Drawn last so that the label covers the middle of its outline copies.
    style.color = placed.color;
    text_.Draw(label.text, box, style);
    ++stats_.worldTexts;
}

void SceneRenderer::DrawImage(const Image& image, float alpha) {
    RectF rect = ToRectF(image.rectTransform().ScreenRect());
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    painter_.SetAlpha(alpha);
    Shade shade = ShadeOf(Multiply(image.color, image.stateTint), image.material);
    const SpriteBook::Sprite* art = image.sprite.empty() ? nullptr : art_.Find(image.sprite);
    if (image.preserveAspect && !image.sprite.empty()) {
        if (auto native = engine_.system<SpriteCatalog>().NativeSize(image.sprite)) {
            // The smaller ratio makes the whole picture fit, and the rest is split evenly. Native
            // 100 by 50 in a 200 by 200 box scales by 2 to 200 by 100, moved down by 50.
            float s = std::min(rect.w / native->x, rect.h / native->y);
            float w = native->x * s, h = native->y * s;
            rect = {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
        }
    }
    auto drawWhole = [&](const RectF& r) {
        if (image.sprite.empty() || !DrawSpriteId(image.sprite, r, shade)) {
            painter_.FillRect(r, shade.Apply(Color::White()));
        }
    };
    // A fill of 1 or more is drawn like an ordinary image. A fill of 0 or less draws nothing, yet
    // the image still counts in the stats.
    if (image.type != ImageType::Filled || image.fillAmount() >= 1.0f) {
        drawWhole(rect);
    } else if (image.fillAmount() > 0.0f) {
        float amount = image.fillAmount();
        if (image.fillMethod == FillMethod::Radial360) {
            // A pie from the origin edge covering the rectangle, clipped to it, in the sprite's
            // main colour: the patience clocks' sweeping hand.
            Color c = shade.Apply(art ? art->main : Color::White());
            // The sign carries the direction: a quarter fill sweeps 90 degrees clockwise or -90
            // the other way.
            float sweep = 360.0f * amount * (image.fillClockwise ? 1.0f : -1.0f);
            // Half the diagonal reaches the corners and one more pixel gives a margin, with the
            // clip cutting the excess: 30 by 40 gives 26.
            float radius = std::hypot(rect.w, rect.h) * 0.5f + 1.0f;
            painter_.PushClip(rect);
            if (std::abs(rect.w - rect.h) < 1.0f && art) {
                radius = rect.w * 0.5f;  // a round sprite keeps a round fill
            }
            painter_.FillPie(rect.center(), radius, RadialStart(image.fillOrigin), sweep, c);
            painter_.PopClip();
        } else {
            FillEdge edge = image.fillMethod == FillMethod::Horizontal
                                ? (image.fillOrigin == 1 ? FillEdge::Right : FillEdge::Left)
                                : (image.fillOrigin == 1 ? FillEdge::Top : FillEdge::Bottom);
            RectF part = Painter::Portion(rect, amount, edge);
            // The picture is drawn at full size behind a clip, so a growing fill uncovers it
            // rather than stretching it.
            painter_.PushClip(part);
            drawWhole(rect);
            painter_.PopClip();
        }
    }
    painter_.SetAlpha(1);
    ++stats_.images;
}

void SceneRenderer::DrawText(const Text& text, float alpha) {
    if (text.text.empty()) {
        return;
    }
    RectF rect = ToRectF(text.rectTransform().ScreenRect());
    float scale = 1;
    // Font sizes are multiplied by the canvas scale, the auto-size limits with them: 24 at scale
    // 1.5 becomes 36. Text without a root canvas keeps a scale of 1.
    if (const Canvas* canvas = text.rectTransform().rootCanvas()) {
        scale = canvas->scaleFactor();
    }
    TextStyle style;
    style.font = text.font;
    style.size = text.fontSize * scale;
    style.color =
        ShadeOf(Multiply(text.color, text.stateTint), text.material).Apply(Color::White());
    style.alignX = AlignX(text.alignment);
    style.alignY = AlignY(text.alignment);
    style.lineSpacing = text.lineSpacing;
    style.autoSize = text.autoSize;
    style.minSize = text.autoSizeMin * scale;
    style.maxSize = text.autoSizeMax * scale;
    text_.Draw(text.text, rect, style, alpha);
    ++stats_.texts;
}

}  // namespace engine::sdl
