#pragma once
// Drawing the director's scenes with SDL: off-screen frames, and how missing pictures look.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "loom/Geometry.h"
#include "loom/Texture.h"

namespace loom::sdl {

// The colour a missing picture is drawn with; the same name always gets the same colour.
Color3 placeholderColor(std::string_view pictureName);

// How a missing picture is drawn (its look and caption) is the texture cache's placeholder
// style, which the game installs.

// Pixels of a frame, rows from the top, 0xAARRGGBB.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    Color4 at(int x, int y) const;
    bool empty() const { return argb.empty(); }
};

// Draws frames off-screen with SDL's software renderer; needs no display. The surface is kept
// from frame to frame while the size stays the same.
class OffscreenFrame {
public:
    OffscreenFrame();
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    // Draws the director's current frame (nothing is stepped) at the view's frame size.
    bool render();
    Image image() const;
    bool savePng(const std::string& path) const;
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads a PNG (or any picture SDL_image knows); an empty image when it cannot.
Image loadImage(const std::string& path);
bool saveImage(const Image& image, const std::string& path);

}  // namespace loom::sdl
