#pragma once
// Decoded pixels that can be drawn on any SDL renderer: the surface stays, and each renderer
// that draws them gets its own texture, made on first use.
#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

namespace loom::sdl {

// A renderer and a token that lives exactly as long as it does, so that textures made for it
// are not destroyed twice (SDL frees them with the renderer).
struct RenderTarget {
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    // A window's renderer holds its own copy of every texture: pictures that can be decoded
    // again then drop their surface once uploaded, which halves what a room costs in memory.
    bool keepsSurfaces = true;
};

class Pixels {
public:
    // Makes the surface again after it was dropped (see RenderTarget::keepsSurfaces).
    using Remake = std::function<SDL_Surface*()>;
    // Takes ownership of the surface, which must be ARGB8888. With trim, the fully
    // transparent border of a picture is cut off when it is decoded: an overlay is often a
    // small shape in a picture of the full scene's size, and what is cut would only cost memory.
    Pixels(SDL_Surface* surface, bool opaque, Remake remake = {}, bool trim = false);
    ~Pixels();
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    // The size of the whole picture, trimmed border included.
    int width() const { return width_; }
    int height() const { return height_; }
    // Where the kept pixels lie in the whole picture (all of it unless trimmed).
    const SDL_Rect& content() const { return content_; }
    bool trimmed() const { return content_.w != width_ || content_.h != height_; }
    bool opaque() const { return opaque_; }
    // The texture of these pixels on that renderer; nullptr when it cannot be made.
    SDL_Texture* textureFor(const RenderTarget& target);
    // A texture could not be made, or the dropped surface not made again: remembered, so a
    // picture is not decoded again every frame only to fail again.
    bool failed() const { return failed_; }

private:
    struct PerRenderer {
        SDL_Renderer* renderer;
        std::weak_ptr<int> alive;
        SDL_Texture* texture;
    };
    SDL_Surface* keep(SDL_Surface* surface);
    SDL_Surface* surface_;
    int width_, height_;
    bool trim_;
    SDL_Rect content_{};
    bool opaque_;
    Remake remake_;
    bool failed_ = false;
    std::vector<PerRenderer> textures_;
};

// A fresh ARGB8888 surface filled with the colour (0xAARRGGBB).
SDL_Surface* makeSurface(int width, int height, Uint32 argb = 0);

}  // namespace loom::sdl
