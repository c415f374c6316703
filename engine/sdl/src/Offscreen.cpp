/*
 * Draws the director's current frame without a window, through a software renderer over a surface
 * in memory, and gives it out as an Image or a PNG file. An Image holds packed 32-bit ARGB rows;
 * surfaceOf and imageOf convert between that and SDL surfaces, and loading, saving and reading a
 * frame back pass through them. A render() has to succeed before image() or savePng() has pixels
 * to give. Surface and renderer are kept between calls while the frame size stays the same.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "Draw.h"
#include "loom_sdl/Render.h"

namespace loom::sdl {

namespace {

// FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^32. The cast keeps
// bytes above 0x7F from being sign-extended over the whole hash where char is signed.
std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

Color3 fromHsv(float hue, float saturation, float value) {
    const float chroma = value * saturation;
    const float sector = std::fmod(hue / 60, 6.0f);
    const float second = chroma * (1 - std::abs(std::fmod(sector, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
        case 0:
            r = chroma;
            g = second;
            break;
        case 1:
            r = second;
            g = chroma;
            break;
        case 2:
            g = chroma;
            b = second;
            break;
        case 3:
            g = second;
            b = chroma;
            break;
        case 4:
            r = second;
            b = chroma;
            break;
        default:
            r = chroma;
            b = second;
            break;
    }
    const float base = value - chroma;
    auto byte = [base](float channel) { return static_cast<std::uint8_t>(std::lround((channel + base) * 255)); };
    return {byte(r), byte(g), byte(b)};
}

SDL_Surface* surfaceOf(const Image& image) {
    SDL_Surface* surface = makeSurface(image.width, image.height);
    if (!surface) return nullptr;
    // Row by row, because a surface's pitch may be wider than width * 4 while argb has no padding.
    for (int y = 0; y < image.height; ++y)
        SDL_memcpy(static_cast<Uint8*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch, image.argb.data() + std::size_t(y) * image.width,
                   std::size_t(image.width) * 4);
    return surface;
}

// The conversion makes a new surface, so the one passed in stays the caller's to free. An empty
// Image means it failed.
Image imageOf(SDL_Surface* surface) {
    Image image;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return image;
    image.width = converted->w;
    image.height = converted->h;
    image.argb.resize(std::size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        SDL_memcpy(image.argb.data() + std::size_t(y) * image.width, static_cast<Uint8*>(converted->pixels) + std::ptrdiff_t{y} * converted->pitch,
                   std::size_t(image.width) * 4);
    SDL_FreeSurface(converted);
    return image;
}

}  // namespace

Color3 placeholderColor(std::string_view pictureName) {
    // Muted colours, light enough for white names with a dark shadow.
    const std::uint32_t hash = fnv1a(pictureName);
    const float hue = static_cast<float>(hash % 360);
    // The remainder is 0..19, so saturation runs from 0.35 to 0.54 and value, below, from 0.55 to
    // 0.74.
    const float saturation = 0.35f + static_cast<float>((hash >> 9) % 20) / 100;
    const float value = 0.55f + static_cast<float>((hash >> 17) % 20) / 100;
    return fromHsv(hue, saturation, value);
}

Color4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint32_t pixel = argb[std::size_t(y) * width + x];
    // The casts keep the low byte of each shift: 0x80FF4020 gives red 255, green 64, blue 32,
    // alpha 128.
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8), static_cast<std::uint8_t>(pixel),
            static_cast<std::uint8_t>(pixel >> 24)};
}

Image loadImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    Image image = imageOf(loaded);
    SDL_FreeSurface(loaded);
    return image;
}

bool saveImage(const Image& image, const std::string& path) {
    SDL_Surface* surface = surfaceOf(image);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

struct OffscreenFrame::Impl {
    SDL_Surface* surface = nullptr;
    RenderTarget target;
    std::string error;

    ~Impl() { release(); }
    // The renderer goes before the surface it draws into. Both pointers are nulled, so that the
    // destructor can run this again after a failed render().
    void release() {
        if (target.renderer) {
            target.alive.reset();  // first: textures made for it must not be destroyed again
            SDL_DestroyRenderer(target.renderer);
            target.renderer = nullptr;
        }
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
};

OffscreenFrame::OffscreenFrame() : impl_(std::make_unique<Impl>()) {}
OffscreenFrame::~OffscreenFrame() = default;

const std::string& OffscreenFrame::error() const { return impl_->error; }

// A frame without a size fails before anything is released, so image() still gives the last frame
// drawn.
bool OffscreenFrame::render() {
    const Size frame = director().view().frameSize;
    const int width = static_cast<int>(std::lround(frame.width)), height = static_cast<int>(std::lround(frame.height));
    if (width <= 0 || height <= 0) {
        impl_->error = "the frame has no size";
        return false;
    }
    if (!impl_->surface || impl_->surface->w != width || impl_->surface->h != height) {
        // Scaled pictures filtered as in the window, so that both frames look the same.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        impl_->release();
        impl_->surface = makeSurface(width, height, 0xFF000000);
        if (impl_->surface) impl_->target.renderer = SDL_CreateSoftwareRenderer(impl_->surface);
        // One check for both failures: without a surface the renderer is still null from
        // release(). The SDL error is read before release() calls into SDL again.
        if (!impl_->target.renderer) {
            impl_->error = std::string("cannot draw off-screen: ") + SDL_GetError();
            impl_->release();
            return false;
        }
        impl_->target.alive = std::make_shared<int>(0);
    }
    frameDrawer().draw(impl_->target, width, height);
    // SDL may hold drawing commands back in a batch; presenting carries them out, so that image()
    // reads finished pixels.
    SDL_RenderPresent(impl_->target.renderer);
    impl_->error.clear();
    return true;
}

Image OffscreenFrame::image() const {
    if (!impl_->surface) return {};
    Image image = imageOf(impl_->surface);
    // The frame is opaque whatever the blending left in the alpha channel.
    for (std::uint32_t& pixel : image.argb) pixel |= 0xFF000000u;
    return image;
}

bool OffscreenFrame::savePng(const std::string& path) const {
    if (!impl_->surface) {
        impl_->error = "nothing drawn yet";
        return false;
    }
    if (!saveImage(image(), path)) {
        impl_->error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace loom::sdl
