#include "Pixels.h"

#include <algorithm>

namespace loom::sdl {

Pixels::Pixels(SDL_Surface* surface, bool opaque, Remake remake)
    : surface_(surface), width_(surface ? surface->w : 0), height_(surface ? surface->h : 0), opaque_(opaque), remake_(std::move(remake)) {}

Pixels::~Pixels() {
    for (const PerRenderer& entry : textures_)
        if (!entry.alive.expired()) SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(surface_);
}

SDL_Texture* Pixels::textureFor(const RenderTarget& target) {
    if (width_ <= 0 || !target.renderer) return nullptr;
    // Entries of renderers that are gone point at freed textures: forget them.
    std::erase_if(textures_, [](const PerRenderer& entry) { return entry.alive.expired(); });
    for (const PerRenderer& entry : textures_)
        if (entry.renderer == target.renderer) return entry.texture;
    if (!surface_ && remake_) surface_ = remake_();
    if (!surface_) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target.renderer, surface_);
    if (!target.keepsSurfaces && remake_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    if (!texture) return nullptr;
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
