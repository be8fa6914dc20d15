/*
 * Folds the values that decide the picture into one 64-bit number, so a caller can compare two
 * frames without drawing them. FrameSignature feeds a Digest with the screen size and view centre,
 * then world sprites, world texts and UI graphics, each group in its draw order. The hash depends
 * on order, so the same items stacked differently give another number. A property that affects
 * drawing has to be added here too, or a change to it alone goes unnoticed.
 */
#include "engine/sdl/frame_signature.hpp"

#include <string>

#include "engine/engine.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/material.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_text.hpp"
#include "engine/ui/world_view.hpp"

namespace engine::sdl {
namespace {

// FNV-1a over the bytes of the values that decide a frame's pixels.
class Digest {
public:
    // Hashes the object's raw bytes, which suits plain numbers and flags. Padding inside a struct
    // may differ between equal values, and a string's bytes hold a pointer rather than its text,
    // so the overloads below feed such types piece by piece.
    template <class T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) {
            Byte(bytes[i]);
        }
    }
    void Add(const std::string& text) {
        // The length goes first to keep neighbouring strings apart: "ab" then "c" would otherwise
        // feed the same bytes as "a" then "bc".
        Add(text.size());
        for (char c : text) {
            Byte(static_cast<unsigned char>(c));
        }
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const Material& m) {
        Add(m.tint);
        Add(m.greyscale);
        Add(m.brightness);
    }
    std::uint64_t value() const { return hash_; }

private:
    void Byte(unsigned char b) {
        // FNV-1a mixes the byte in before multiplying. The product is meant to wrap modulo 2^64,
        // which unsigned arithmetic guarantees.
        hash_ ^= b;
        hash_ *= 1099511628211ull;
    }
    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace

std::uint64_t FrameSignature(Engine& engine) {
    Digest d;
    const Screen& screen = engine.system<Screen>();
    d.Add(screen.width());
    d.Add(screen.height());
    d.Add(engine.system<WorldView>().center.x);
    d.Add(engine.system<WorldView>().center.y);
    for (const SpriteRenderer* s : WorldDrawOrder(engine)) {
        const Transform& t = s->gameObject().transform();
        Vec3 p = t.position(), sc = t.lossyScale();
        d.Add(s->sprite);
        d.Add(p.x);
        d.Add(p.y);
        d.Add(sc.x);
        d.Add(sc.y);
        d.Add(t.yaw());
        d.Add(s->color);
        d.Add(s->material);
        d.Add(s->flipX);
        d.Add(s->flipY);
        d.Add(s->size.x);
        d.Add(s->size.y);
        d.Add(s->fillAmount);
        d.Add(s->fillBackAlpha);
    }
    for (const WorldText* w : WorldTextDrawOrder(engine)) {
        const Transform& t = w->gameObject().transform();
        const Vec3 p = t.position();
        d.Add(w->text);
        d.Add(w->font);
        d.Add(p.x);
        d.Add(p.y);
        d.Add(t.lossyScale().y);
        d.Add(w->fontSize);
        d.Add(w->color);
        d.Add(w->tint);
        d.Add(w->outline);
        d.Add(w->outlineColor);
        d.Add(w->outlineWidth);
    }
    for (const UiDrawItem& item : UiDrawOrder(engine)) {
        const Graphic* g = item.graphic;
        Rect r = g->rectTransform().ScreenRect();
        d.Add(r.x);
        d.Add(r.y);
        d.Add(r.width);
        d.Add(r.height);
        // The flag is hashed beside the rectangle, so an unclipped item differs from a clipped one
        // whose rectangle holds the same numbers.
        d.Add(item.clipped);
        d.Add(item.clip.x);
        d.Add(item.clip.y);
        d.Add(item.clip.width);
        d.Add(item.clip.height);
        d.Add(g->color);
        d.Add(g->stateTint);
        d.Add(g->material);
        d.Add(g->GroupAlpha());
        // Fields of the concrete type follow the shared ones. A graphic that is neither an Image
        // nor a Text is told apart by the shared fields alone.
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            d.Add(image->sprite);
            d.Add(image->fillAmount());
            // As an int, an enum adds the same number of bytes whatever its underlying type.
            d.Add(static_cast<int>(image->type));
            d.Add(static_cast<int>(image->fillMethod));
            d.Add(image->fillOrigin);
            d.Add(image->fillClockwise);
            d.Add(image->preserveAspect);
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            d.Add(text->text);
            d.Add(text->fontSize);
            d.Add(static_cast<int>(text->alignment));
            d.Add(text->font);
            d.Add(text->autoSize);
            d.Add(text->autoSizeMin);
            d.Add(text->autoSizeMax);
            d.Add(text->lineSpacing);
        }
    }
    return d.value();
}

}  // namespace engine::sdl
