/*
 * Cuts a decoded picture down to its visible pixels if asked, then hands out one texture per
 * renderer. The constructor and every later remake pass the surface through the same trimming
 * step, which also records where the kept pixels lie in the whole picture. A texture covers only
 * that kept area, so whoever draws it has to offset it by content(). The first failure is
 * remembered for all renderers, but textures already made are still returned.
 */
#include "Pixels.h"

#include <algorithm>

namespace loom::sdl {

namespace {

// Pictures smaller than this are kept whole: the saving is small, and nine-slice sources and
// particle dots map their own pixel coordinates.
constexpr int smallestTrimmedArea = 256 * 256;

// The smallest rectangle holding every pixel that is not fully transparent; empty when none is.
SDL_Rect visibleArea(SDL_Surface* surface) {
    // The bounds start inside out, so the first visible pixel sets all four; right stays -1 when
    // there is none.
    int left = surface->w, top = surface->h, right = -1, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // Both edges are inclusive, hence the + 1: columns 10 to 19 give a width of 10.
    return right < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

Pixels::Pixels(SDL_Surface* surface, bool opaque, Remake remake, bool trim)
    : surface_(nullptr), width_(surface ? surface->w : 0), height_(surface ? surface->h : 0),
      trim_(trim && !opaque && width_ * height_ >= smallestTrimmedArea), content_{0, 0, width_, height_}, opaque_(opaque),
      remake_(std::move(remake)) {
    surface_ = keep(surface);
}

SDL_Surface* Pixels::keep(SDL_Surface* surface) {
    if (!surface || !trim_ || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return surface;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    content_ = visibleArea(surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (content_.w == surface->w && content_.h == surface->h) return surface;
    // A fully transparent picture has an empty area but still gets a 1 by 1 surface; textureFor
    // turns it away by content_.w.
    SDL_Surface* kept = makeSurface(content_.w, content_.h);
    if (kept && content_.w > 0) {
        // Copies alpha and colour unchanged; blending onto the clear surface would darken
        // half-transparent pixels.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface, &content_, kept, nullptr);
    }
    SDL_FreeSurface(surface);
    return kept;
}

Pixels::~Pixels() {
    // An expired token means the renderer has already freed the texture with itself.
    for (const PerRenderer& entry : textures_)
        if (!entry.alive.expired()) SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(surface_);
}

SDL_Texture* Pixels::textureFor(const RenderTarget& target) {
    if (width_ <= 0 || content_.w <= 0 || !target.renderer) return nullptr;
    // Entries of renderers that are gone point at freed textures: forget them.
    std::erase_if(textures_, [](const PerRenderer& entry) { return entry.alive.expired(); });
    for (const PerRenderer& entry : textures_)
        if (entry.renderer == target.renderer) return entry.texture;
    if (failed_) return nullptr;
    if (!surface_ && remake_) surface_ = keep(remake_());
    if (!surface_) {
        failed_ = true;
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target.renderer, surface_);
    if (!texture) {
        failed_ = true;
        return nullptr;
    }
    // Without remake_ the surface is the only source for another renderer's texture, so it stays.
    if (!target.keepsSurfaces && remake_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    SDL_SetTextureBlendMode(texture, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    textures_.push_back({target.renderer, target.alive, texture});
    return texture;
}

SDL_Surface* makeSurface(int width, int height, Uint32 argb) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) SDL_FillRect(surface, nullptr, argb);
    return surface;
}

}  // namespace loom::sdl
