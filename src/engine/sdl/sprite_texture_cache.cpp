/*
 * Draws a sprite's shapes into a render-target texture and keeps the result under a key of id,
 * pixel size and shade. Get counts one request per frame for a key and calls Bake on the second,
 * or at once when told to; until then the caller gets null. Both Get and EndFrame depend on the
 * frame counter, so without EndFrame a second request would never be counted and nothing would be
 * evicted. The cache owns the textures it hands out, and a later EndFrame may destroy them.
 */
#include "engine/sdl/sprite_texture_cache.hpp"

#include <algorithm>
#include <vector>

#include <SDL.h>

#include "engine/sdl/painter.hpp"

namespace engine::sdl {
namespace {

// The numbers go in as raw float bytes, so shades match only when they are bit-for-bit equal. The
// explicit length matters: the bytes may include zeros, which would cut off a C string.
std::string Key(const std::string& id, int w, int h, const Shade& s) {
    std::string key = id;
    key.push_back('\x1f');
    const float values[] = {
        static_cast<float>(w), static_cast<float>(h), s.tint.r, s.tint.g, s.tint.b, s.tint.a,
        s.greyscale,           s.brightness};
    key.append(reinterpret_cast<const char*>(values), sizeof(values));
    return key;
}

}  // namespace

SpriteTextureCache::SpriteTextureCache(SDL_Renderer* renderer, Painter& painter)
    : renderer_(renderer), painter_(painter) {}

// Must run while the renderer still exists, because destroying an SDL renderer frees its textures
// too.
SpriteTextureCache::~SpriteTextureCache() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture) {
            SDL_DestroyTexture(entry.texture);
        }
    }
}

SDL_Texture* SpriteTextureCache::Get(const std::string& id, const SpriteBook::Sprite& sprite,
                                     int width, int height, const Shade& shade, bool bakeNow,
                                     bool* opaque) {
    // Refused sizes return before an entry is made and before `opaque` is written.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return nullptr;
    }
    // Creates the entry even if nothing is baked, so the request count survives to a later frame.
    // The two frames need not be adjacent.
    Entry& entry = entries_[Key(id, width, height, shade)];
    if (!entry.texture && entry.lastUsed != frame_) {
        ++entry.requests;
    }
    entry.lastUsed = frame_;
    if (!entry.texture && (entry.requests >= 2 || bakeNow)) {
        entry.texture = Bake(sprite, width, height, shade, entry.opaque);
        if (entry.texture) {
            ++textures_;
        }
    }
    if (entry.texture) {
        // A caller before this one may have switched blending off for its opaque draw.
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    if (opaque) {
        *opaque = entry.texture && entry.opaque;
    }
    return entry.texture;
}

SDL_Texture* SpriteTextureCache::Bake(const SpriteBook::Sprite& sprite, int width, int height,
                                      const Shade& shade, bool& opaque) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        return nullptr;
    }
    // Baking can happen in the middle of a frame, so the target in use is remembered and put back
    // afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // Baked at full alpha, so one texture serves every fade level; the painter's own alpha returns
    // below.
    float alpha = painter_.alpha();
    painter_.SetAlpha(1);
    painter_.ResetTransform();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SpriteBook::DrawSprite(painter_, sprite,
                           RectF{0, 0, static_cast<float>(width), static_cast<float>(height)},
                           shade);
    // Shapes blended over the transparent start leave colours multiplied by their alpha; divide it
    // back out so that the texture blends like the shapes themselves would.
    std::vector<Uint32> pixels(static_cast<size_t>(width) * height);
    // Reads from the current target, so it has to come before the previous one is restored.
    bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                     width * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    painter_.SetAlpha(alpha);
    opaque = read;
    if (read) {
        // A channel of 200 at alpha 128 was stored as about 100; 100 * 255 / 128 gives 199 back.
        // The cap at 255 catches rounding overshoot, and alpha 0 is handled apart to avoid
        // dividing by zero.
        for (Uint32& p : pixels) {
            Uint32 a = p >> 24;
            opaque = opaque && a == 255;
            if (a == 0) {
                p = 0;
            } else if (a < 255) {
                Uint32 r = std::min<Uint32>(255, ((p >> 16) & 0xFF) * 255 / a);
                Uint32 g = std::min<Uint32>(255, ((p >> 8) & 0xFF) * 255 / a);
                Uint32 b = std::min<Uint32>(255, (p & 0xFF) * 255 / a);
                p = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void SpriteTextureCache::EndFrame(int frames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Entries that never got a texture expire here too, which also drops their request count.
        if (frame_ - it->second.lastUsed > frames) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                --textures_;
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
