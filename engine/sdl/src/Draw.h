#pragma once
// Draws the director's running scene, its transition and the hotspot outlines onto a renderer.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Pixels.h"
#include "loom/Button.h"
#include "loom/Director.h"
#include "loom/Label.h"
#include "loom/Particles.h"
#include "loom/Sprite.h"

namespace loom::sdl {

// Design units to frame pixels (origin top left), taken from the director's own mapping.
struct Viewport {
    Vec2 designAtOrigin;       // design point at frame pixel (0, 0)
    float pixelsPerUnitX = 1;  // signed: frame y runs downwards
    float pixelsPerUnitY = -1;
    static Viewport of(Director& director);
    SDL_FPoint toPixels(Vec2 design) const {
        return {(design.x - designAtOrigin.x) * pixelsPerUnitX, (design.y - designAtOrigin.y) * pixelsPerUnitY};
    }
    // A design rectangle as a frame rectangle of positive size.
    SDL_FRect toPixels(Rect design) const;
    float scale() const { return pixelsPerUnitX < 0 ? -pixelsPerUnitX : pixelsPerUnitX; }
};

class FrameDrawer {
public:
    void draw(const RenderTarget& target, int frameWidth, int frameHeight);
    // Outline mode for the next frames.
    void setShowHotspots(bool show) { showHotspots_ = show; }
    // Number of labels whose text was rasterised since the start (a label drawn again with the
    // same revision is not).
    std::uint64_t labelRasterCount() const { return labelRasters_; }

private:
    // controlBackground: a tap area's picture; titledButton: a picture under a button's title.
    enum class Role {
        picture,
        controlBackground,
        titledButton
    };
    struct LabelEntry {
        std::weak_ptr<const Node> node;
        std::uint64_t revision = 0;
        int pixelSize = 0;
        std::shared_ptr<Pixels> raster;
    };
    struct TextEntry {
        std::shared_ptr<Pixels> raster;
        std::uint64_t lastFrame = 0;
    };

    void drawNode(const Node& node, const Transform& parentToWorld, float inheritedAlpha, bool underControl);
    void drawSelf(const Node& node, const Transform& world, float alpha, bool underControl);
    void drawPicture(Texture* texture, const Transform& world, Size size, Color3 color, float alpha, Role role);
    void drawNineSlice(Texture* texture, NineSliceSprite::Insets insets, const Transform& world, Size size, Color3 color,
                       float alpha, Role role);
    void drawPlaceholder(Texture& texture, const SDL_FRect& where, Color3 color, float alpha, bool named);
    void drawLabel(const Label& label, const Transform& world, float alpha);
    void drawButtonTitle(const ImageButton& button, const Transform& world, float alpha);
    void drawParticles(const ParticleSystem& system, const Transform& world, float alpha);
    void drawHotspot(const ControlButton& button, const Transform& world);
    void fill(const SDL_FRect& where, Color4 color);
    void outline(const SDL_FRect& where, Color4 color, float thickness);
    // Draws the raster within the box: aligned, shrunk (never grown) to fit; centred
    // upright unless atTop.
    void drawTextIn(Pixels& raster, const SDL_FRect& box, TextAlign align, Color3 color, float alpha,
                    const Label* shadowOf = nullptr, float unitPixels = 1, bool atTop = false);
    // Cached rasters of texts that are not labels (names, titles, tags), kept while in use.
    Pixels* cachedText(const std::string& text, const std::string& font, int pixelSize, float wrapWidth = 0,
                       TextAlign align = TextAlign::left);
    std::shared_ptr<Pixels> picturePixels(Texture& texture);
    Pixels* particleDot();
    void pruneCaches();

    // Only during draw(): a copy would hold the renderer's token, and textures it freed would
    // look alive to the cached pixels, which destroy them again when they go.
    const RenderTarget* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Viewport viewport_;
    bool showHotspots_ = false;
    std::uint64_t frame_ = 0, labelRasters_ = 0;
    std::unordered_map<const Node*, LabelEntry> labels_;
    std::map<std::string, TextEntry> texts_;
    std::shared_ptr<Pixels> dot_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// The one drawer of the process: its caches serve the window and off-screen frames alike.
FrameDrawer& frameDrawer();

// Whether the hotspot outlines are drawn now (the forced setting, or the automatic one).
bool hotspotsShown();

}  // namespace loom::sdl
