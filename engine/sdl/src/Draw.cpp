/*
 * Paints one frame of the scene graph through an SDL renderer. FrameDrawer::draw sets up the
 * viewport and clip, then drawNode walks the tree depth first, multiplying transforms and alpha,
 * and drawSelf picks a drawing routine from each node's dynamic type. Pictures are decoded on
 * first use and kept on their Texture, while label and other text rasters stay in the drawer's own
 * maps until pruneCaches drops them. The drawing helpers read target_, renderer_ and viewport_,
 * which draw sets first, so they work only inside a draw call. Pictures that cannot be decoded
 * become placeholders, drawn as shapes or generated tiles.
 */
#include "Draw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "Text.h"
#include "loom/Log.h"
#include "loom_sdl/Render.h"

namespace loom::sdl {

namespace {

// The face used for the names on placeholders and the hotspot tags.
constexpr const char* annotationFont = "DejaVu Sans-Bold";
// Yellow: none of the muted placeholder colours is near it.
constexpr Color4 hotspotFill{255, 220, 0, 36};
// Nearly opaque, where the fill lets the picture show through. The tag number is drawn in the same
// red, green and blue.
constexpr Color4 hotspotEdge{255, 220, 0, 230};
// Applied about the button's centre while it is pressed; the title grows with the picture.
constexpr float pressZoom = 1.1f;
// Counted in draw calls, not in time: a cached text unused for longer than this is dropped at the
// next pruning.
constexpr std::uint64_t textKeepFrames = 180;

// Rounds to nearest and clamps, so 0.5 gives 128 and values outside 0 to 1 become 0 or 255 instead
// of wrapping round in the cast.
Uint8 toByte(float unit) { return static_cast<Uint8>(std::clamp(std::lround(unit * 255), 0l, 255l)); }

// Works in float because the step may be negative: from 200 to 100 at t = 0.25 gives 175.
Uint8 lerp(Uint8 from, Uint8 to, float t) {
    const auto start = static_cast<float>(from);
    return static_cast<Uint8>(std::clamp(std::lround(start + (static_cast<float>(to) - start) * t), 0l, 255l));
}

// Channels count as fractions of 255, so a white tint changes nothing, and 200 tinted by 128 gives
// 25600 / 255 = 100, rounded down.
Color3 multiply(Color3 a, Color3 b) {
    return {static_cast<Uint8>(a.r * b.r / 255), static_cast<Uint8>(a.g * b.g / 255), static_cast<Uint8>(a.b * b.b / 255)};
}

// Renderers take SDL_Rect for clipping.
SDL_Rect snapped(const SDL_FRect& rect) {
    // Rounds outwards so that partly covered pixels stay inside the clip: x = 10.4 with w = 5.2
    // ends at 15.6 and becomes left 10, width 6. The width comes from the rounded edges; rounding
    // w by itself could lose the last column.
    const int left = static_cast<int>(std::floor(rect.x)), top = static_cast<int>(std::floor(rect.y));
    return {left, top, static_cast<int>(std::ceil(rect.x + rect.w)) - left, static_cast<int>(std::ceil(rect.y + rect.h)) - top};
}

// Returns a new surface that the caller must own. Its sides follow the picture's size, held
// between 8 and 512, so a tiny picture still has room for the corners and a huge one stays cheap
// to fill.
SDL_Surface* makeTile(Texture& texture) {
    const int width = std::clamp(static_cast<int>(texture.pixelSize().width), 8, 512);
    const int height = std::clamp(static_cast<int>(texture.pixelSize().height), 8, 512);
    SDL_Surface* tile = makeSurface(width, height, 0);
    const Color3 color = placeholderColor(texture.name());
    const float radius = static_cast<float>(std::min(width, height)) * 0.18f;
    const float inset = static_cast<float>(std::min(width, height)) * 0.04f;
    auto* pixels = static_cast<Uint32*>(tile->pixels);
    // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels
    // rather than by width.
    const int stride = tile->pitch / 4;
    // A rounded rectangle with a lighter rim, anti-aliased at the corners.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // These are the centre lines of the corner circles. On a 100 by 100 tile the inset is
            // 4 and the radius 18, so they lie at 22 and 78.
            const float left = inset + radius, right = static_cast<float>(width) - inset - radius;
            const float top = inset + radius, bottom = static_cast<float>(height) - inset - radius;
            // Zero between the two centre lines, otherwise how far the pixel lies beyond the
            // nearer one. The corner formula then serves the straight edges too.
            const float dx = std::max({left - px, 0.0f, px - right});
            const float dy = std::max({top - py, 0.0f, py - bottom});
            const float distance = std::sqrt(dx * dx + dy * dy) - radius;  // < 0 inside
            // Fades over one pixel across the edge. With the 100 pixel tile, the pixel centre at
            // 4.5 has distance -0.5 and full coverage, and the one at 3.5 has distance 0.5 and
            // none.
            const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // The rim is the band just inside the edge, as wide as the inset but at least 2
            // pixels. Its shade moves each channel two thirds of the way to white: 90 becomes 255
            // - 165 / 3 = 200.
            const bool rim = distance > -std::max(2.0f, inset);
            const Color3 shade = rim ? Color3{static_cast<Uint8>(255 - (255 - color.r) / 3), static_cast<Uint8>(255 - (255 - color.g) / 3),
                                              static_cast<Uint8>(255 - (255 - color.b) / 3)}
                                     : color;
            // Packed as ARGB with coverage as the alpha; the colour is not multiplied by it, which
            // suits the ordinary blend mode used when drawing.
            pixels[y * stride + x] = (Uint32(toByte(coverage)) << 24) | (Uint32(shade.r) << 16) | (Uint32(shade.g) << 8) | shade.b;
        }
    }
    return tile;
}

}  // namespace

// The y axis flips between design and frame, so the design rectangle's lowest corner becomes the
// frame's bottom edge. Taking the minimum and the absolute difference gives the top left corner
// and a positive size whatever the signs of the scales.
SDL_FRect Viewport::toPixels(Rect design) const {
    const SDL_FPoint a = toPixels(design.origin);
    const SDL_FPoint b = toPixels(Vec2{design.maxX(), design.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Viewport Viewport::of(Director& director) {
    // The director maps frame pixels to design units; drawing needs the inverse. Two points
    // of its affine map give it, whatever the policy.
    constexpr float probe = 1000;
    const Vec2 origin = director.frameToDesign({0, 0});
    const Vec2 far = director.frameToDesign({probe, probe});
    Viewport viewport;
    viewport.designAtOrigin = origin;
    // For example, if pixel (0, 0) maps to design (0, 600) and the probe to (500, 100), the scales
    // are 1000 / 500 = 2 and 1000 / -500 = -2. Design (10, 590) then lands on pixel (20, 20). If
    // both points map to the same coordinate, the default scale stays, which avoids a division by
    // zero.
    if (far.x != origin.x) viewport.pixelsPerUnitX = probe / (far.x - origin.x);
    if (far.y != origin.y) viewport.pixelsPerUnitY = probe / (far.y - origin.y);
    return viewport;
}

FrameDrawer& frameDrawer() {
    // One GL drawer for the process, shared by the window and off-screen frames; never reset.
    static FrameDrawer drawer;
    return drawer;
}

// The target must outlive the call, because only its address is kept, and both pointers are
// cleared again before returning.
void FrameDrawer::draw(const RenderTarget& target, int frameWidth, int frameHeight) {
    target_ = &target;
    renderer_ = target.renderer;
    Director& director = loom::director();
    // Taken afresh for each frame, since the director's mapping may have changed since the last
    // one.
    viewport_ = Viewport::of(director);
    showHotspots_ = hotspotsShown();

    // Drops the old clip and paints the whole frame opaque black. The bars beside the design area
    // keep this black.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    // Show-all leaves bars beside the design area: nothing is drawn into them.
    const SDL_FRect visible = viewport_.toPixels(Rect{director.visibleOrigin(), director.visibleSize()});
    SDL_Rect clip = snapped(visible);
    const SDL_Rect frame{0, 0, frameWidth, frameHeight};
    // The snapped area can stick out of the frame: in an 800 pixel wide frame, x = -0.5 with w =
    // 801 snaps to -1..801 and is cut back to 0..800.
    SDL_Rect clipped{};
    if (SDL_IntersectRect(&clip, &frame, &clipped)) SDL_RenderSetClipRect(renderer_, &clipped);

    if (const Ref<Scene> scene = director.runningScene()) drawNode(*scene, Transform{}, 1, false);

    // Filled after the scene, so the overlay covers every node and any hotspot outlines, but still
    // within the clip.
    if (const auto& transition = director.transition()) {
        const Color3 color = transition->color;
        fill(visible, {color.r, color.g, color.b, transition->overlayAlpha()});
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    target_ = nullptr;
    renderer_ = nullptr;
    // Counted up before pruning, so a text used in this frame already has a lastFrame one below
    // frame_ when pruneCaches compares them.
    ++frame_;
    pruneCaches();
}

// An invisible node hides its whole subtree, whereas opacity reaches the children only through the
// node types listed below. With opacity 128 on both, a sprite in a menu gets 0.502 * 0.502 =
// 0.252, but under a plain node it gets 0.502.
void FrameDrawer::drawNode(const Node& node, const Transform& parentToWorld, float inheritedAlpha, bool underControl) {
    if (!node.visible()) return;
    const Transform world = parentToWorld.then(node.nodeToParent());
    const float alpha = inheritedAlpha * static_cast<float>(node.opacity()) / 255;
    // Buttons and menus fade as a whole; other nodes' children keep their own opacity.
    const auto* control = dynamic_cast<const ControlButton*>(&node);
    const bool cascades = control || dynamic_cast<const Menu*>(&node) || dynamic_cast<const MenuItemImage*>(&node) ||
                          dynamic_cast<const ImageButton*>(&node);
    const float childAlpha = cascades ? alpha : 1;
    const bool childrenUnderControl = underControl || control;

    // Relies on the children being in ascending zOrder: the first loop stops at the first one that
    // is not negative. With orders -2, -1, 0, 3, two are drawn behind this node and two in front
    // of it.
    const auto& children = node.children();
    auto child = children.begin();
    for (; child != children.end() && (*child)->zOrder() < 0; ++child) drawNode(**child, world, childAlpha, childrenUnderControl);
    // Gets underControl, not childrenUnderControl: only nodes below a ControlButton count as its
    // background.
    drawSelf(node, world, alpha, underControl);
    for (; child != children.end(); ++child) drawNode(**child, world, childAlpha, childrenUnderControl);

    // Comes after the children so that the button's own pictures cannot cover its outline.
    if (showHotspots_ && control) drawHotspot(*control, world);
}

// The first cast that matches wins, so a type derived from another one in this chain has to be
// tested before its base. A node that matches none draws nothing itself, though drawNode still
// visits its children. The same holds at zero alpha.
void FrameDrawer::drawSelf(const Node& node, const Transform& world, float alpha, bool underControl) {
    if (alpha <= 0) return;
    const Role role = underControl ? Role::controlBackground : Role::picture;
    if (const auto* nineSlice = dynamic_cast<const NineSliceSprite*>(&node)) {
        drawNineSlice(nineSlice->texture().get(), nineSlice->insets(), world, node.contentSize(), node.color(), alpha, role);
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        drawPicture(sprite->texture().get(), world, node.contentSize(), node.color(), alpha, role);
    } else if (const auto* label = dynamic_cast<const Label*>(&node)) {
        drawLabel(*label, world, alpha);
    } else if (const auto* layer = dynamic_cast<const ColorLayer*>(&node)) {
        const Color3 color = layer->color();
        fill(viewport_.toPixels(world.applyRect({{0, 0}, node.contentSize()})), {color.r, color.g, color.b, toByte(alpha)});
    } else if (const auto* button = dynamic_cast<const ImageButton*>(&node)) {
        Transform shown = world;
        if (button->pressed() && button->pressZoom()) {
            // Grow about the centre.
            const Size size = node.contentSize();
            // With a width of 100 and a zoom of 1.1 the offset is 100 * -0.1 / 2 = -5, so the
            // picture spans -5 to 105 and its centre stays at 50.
            shown = world.then(Transform{pressZoom, pressZoom, size.width * (1 - pressZoom) / 2, size.height * (1 - pressZoom) / 2});
        }
        Texture* texture = button->texture().get();
        // A title overrides the control background role, so a titled button under a control still
        // shows its placeholder.
        const Role buttonRole = button->title().empty() ? role : Role::titledButton;
        // The texture is checked here because its size is read next; drawPicture copes with a null
        // one. A 90 by 60 picture gets insets of 30 at the sides and 20 at top and bottom, so only
        // its middle third stretches along each axis.
        if (button->nineSlice() && texture) {
            const Size picture = texture->pixelSize();
            const NineSliceSprite::Insets thirds{picture.width / 3, picture.width / 3, picture.height / 3, picture.height / 3};
            drawNineSlice(texture, thirds, shown, node.contentSize(), node.color(), alpha, buttonRole);
        } else {
            drawPicture(texture, shown, node.contentSize(), node.color(), alpha, buttonRole);
        }
        // Uses the zoomed transform, so a title of size 20 at scale 1 is rasterised at 22 pixels
        // while pressed and takes a second entry in the text cache.
        drawButtonTitle(*button, shown, alpha);
    } else if (const auto* item = dynamic_cast<const MenuItemImage*>(&node)) {
        drawPicture(item->texture().get(), world, node.contentSize(), node.color(), alpha, role);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(&node)) {
        drawParticles(*particles, world, alpha);
    }
}

namespace {

// Decoded into ARGB8888; nullptr when the file cannot be read (IMG_GetError says why). The
// decoder is the one of the format whose header was checked against the side limit, told by
// the first byte as readPictureSize tells it: IMG_Load picks by what the bytes look like, and
// a file that begins as a small JPEG may go on as an SVG of any size.
SDL_Surface* decodePicture(const std::string& path, bool* opaque) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    Uint8 first = 0;
    // The file must be rewound after the peek, or the decoder would miss the first byte of the
    // signature. A failed read or seek ends in the error branch.
    const bool peeked = SDL_RWread(file, &first, 1, 1) == 1 && SDL_RWseek(file, 0, RW_SEEK_SET) == 0;
    SDL_Surface* loaded = nullptr;
    if (peeked && first == 0x89) loaded = IMG_LoadPNG_RW(file);
    else if (peeked && first == 0xFF) loaded = IMG_LoadJPG_RW(file);
    else SDL_SetError("not a PNG or JPEG picture");
    // The decoders leave the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(file);
    if (!loaded) return nullptr;
    // Must be read before the conversion: ARGB8888 has an alpha mask even when the source had
    // none. A colour key counts as transparency too.
    if (opaque) *opaque = !loaded->format->Amask && !SDL_HasColorKey(loaded);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The source is freed even when the conversion fails; the caller then gets nullptr, otherwise
    // a surface to own.
    SDL_FreeSurface(loaded);
    return converted;
}

}  // namespace

// Returns the pixels kept on the texture, creating them on the first call. The pointer itself is
// never null, but it may hold no surface, as for placeholders drawn as shapes. backendData is cast
// without a check, so nothing but a Pixels may be stored there.
std::shared_ptr<Pixels> FrameDrawer::picturePixels(Texture& texture) {
    if (texture.backendData) return std::static_pointer_cast<Pixels>(texture.backendData);
    std::shared_ptr<Pixels> pixels;
    if (texture.placeholder()) {
        // Only item tiles are pixels; the other placeholders are drawn as shapes.
        const bool tile = director().textures().placeholderLook(texture) == PlaceholderLook::tile;
        Pixels::Remake remake;
        if (tile) remake = [&texture] { return makeTile(texture); };  // the texture owns these pixels
        pixels = std::make_shared<Pixels>(tile ? makeTile(texture) : nullptr, false, std::move(remake));
    } else {
        bool opaque = false;
        SDL_Surface* decoded = decodePicture(texture.path(), &opaque);
        if (!decoded) {
            // Not decoded again: from now on it is a placeholder.
            director().textures().refuseDecoding(texture, IMG_GetError());
            // Returned without being stored in backendData, so the next call takes the placeholder
            // branch and can build a tile if that is the look.
            return std::make_shared<Pixels>(nullptr, false);
        }
        // The lambda owns a copy of the path, so remaking needs the file but not the texture. The
        // opacity found now is kept, hence the nullptr there.
        pixels = std::make_shared<Pixels>(decoded, opaque, [path = texture.path()] { return decodePicture(path, nullptr); }, true);
    }
    texture.backendData = pixels;
    return pixels;
}

// Draws a picture over the node's rectangle, or its placeholder. Shape placeholders leave early;
// tiles go on through the same texture path as decoded pictures and get a caption at the end.
void FrameDrawer::drawPicture(Texture* texture, const Transform& world, Size size, Color3 color, float alpha, Role role) {
    if (!texture || size.width <= 0 || size.height <= 0) return;
    const SDL_FRect where = viewport_.toPixels(world.applyRect({{0, 0}, size}));
    if (texture->placeholder()) {
        // Tap areas are meant to be invisible; the outline mode shows them instead.
        if (role == Role::controlBackground) return;
        if (director().textures().placeholderLook(*texture) != PlaceholderLook::tile) {
            // A button's title says what it is; the picture's name would only cover it.
            drawPlaceholder(*texture, where, color, alpha, role != Role::titledButton);
            return;
        }
    }
    // Remembered before picturePixels, which can turn the texture into a placeholder. If that
    // happens, or creating the SDL texture fails, the function calls itself once more; the second
    // pass starts with a placeholder, so it cannot recurse again.
    const bool decoded = !texture->placeholder();
    const std::shared_ptr<Pixels> pixels = picturePixels(*texture);
    SDL_Texture* drawn = pixels->textureFor(*target_);
    if (!drawn && decoded && pixels->failed()) director().textures().refuseDecoding(*texture, SDL_GetError());
    // It failed just now: the placeholder from this frame on.
    if (!drawn && decoded && texture->placeholder()) {
        drawPicture(texture, world, size, color, alpha, role);
        return;
    }
    if (!drawn) return;
    // Colour, alpha and blend mode belong to the SDL texture, which nodes with the same picture
    // share. They are set on each draw so that none keeps the tint or fade of the node before.
    SDL_SetTextureColorMod(drawn, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(drawn, toByte(alpha));
    // Without blending the alpha has no effect on what is shown, so even an opaque picture needs
    // the blend mode as soon as it fades.
    SDL_SetTextureBlendMode(drawn, pixels->opaque() && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The target rectangle always has a positive size, so mirroring is lost there and is recovered
    // from the signs of the scales.
    int flip = SDL_FLIP_NONE;
    if (world.scaleX < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (world.scaleY < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect shown = where;
    if (pixels->trimmed()) {
        // The kept pixels cover only their part of the whole picture's rectangle.
        const SDL_Rect& kept = pixels->content();
        // Take a picture 100 wide shown 200 wide, with kept pixels at x = 10, w = 30. The factor
        // is 2, so they go 20 from the left and are 60 wide. Mirrored, the gap on the left is 100
        // - 10 - 30 = 60, so they go 120 from the left.
        const float toX = where.w / static_cast<float>(pixels->width()), toY = where.h / static_cast<float>(pixels->height());
        const int fromLeft = (flip & SDL_FLIP_HORIZONTAL) ? pixels->width() - kept.x - kept.w : kept.x;
        const int fromTop = (flip & SDL_FLIP_VERTICAL) ? pixels->height() - kept.y - kept.h : kept.y;
        shown = {where.x + static_cast<float>(fromLeft) * toX, where.y + static_cast<float>(fromTop) * toY,
                 static_cast<float>(kept.w) * toX, static_cast<float>(kept.h) * toY};
    }
    SDL_RenderCopyExF(renderer_, drawn, nullptr, &shown, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Only tiles get this far as placeholders. The caption's size is 16 percent of the shown
    // height, so 16 pixels on a tile 100 high, and it wraps at the width of the box it is centred
    // in.
    if (texture->placeholder()) {
        const std::string name = director().textures().placeholderCaption(texture->name());
        const int pixelSize = std::clamp(static_cast<int>(where.h * 0.16f), 8, 28);
        if (Pixels* text = cachedText(name, annotationFont, pixelSize, where.w * 0.85f, TextAlign::center)) {
            const SDL_FRect box{where.x + where.w * 0.075f, where.y + where.h * 0.1f, where.w * 0.85f, where.h * 0.8f};
            drawTextIn(*text, box, TextAlign::center, colors::white, alpha);
        }
    }
}

// Cuts the picture at its insets into a grid of nine and draws each cell by itself: corners keep
// their size, edges stretch one way and the centre both ways. Placeholders and trimmed pictures go
// to drawPicture as a whole.
void FrameDrawer::drawNineSlice(Texture* texture, NineSliceSprite::Insets insets, const Transform& world, Size size, Color3 color,
                                float alpha, Role role) {
    if (!texture || size.width <= 0 || size.height <= 0) return;
    if (texture->placeholder()) {
        drawPicture(texture, world, size, color, alpha, role);
        return;
    }
    const std::shared_ptr<Pixels> pixels = picturePixels(*texture);
    // Trimmed, its corners are no longer where the insets say: stretched whole instead (and
    // one that just failed to decode is a placeholder now).
    if (pixels->trimmed() || texture->placeholder()) {
        drawPicture(texture, world, size, color, alpha, role);
        return;
    }
    SDL_Texture* drawn = pixels->textureFor(*target_);
    if (!drawn) return;
    SDL_SetTextureColorMod(drawn, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(drawn, toByte(alpha));
    SDL_SetTextureBlendMode(drawn, pixels->opaque() && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);

    // Source columns and rows in the decoded pixels (which may differ from the header size).
    const float pictureWidth = static_cast<float>(pixels->width()), pictureHeight = static_cast<float>(pixels->height());
    // Insets are given in header pixels. If the header says 200 wide but 100 were decoded, the
    // factor is 0.5 and an inset of 20 cuts at source column 10. A header size of zero falls back
    // to 1 rather than dividing by it.
    const float toSourceX = texture->pixelSize().width > 0 ? pictureWidth / texture->pixelSize().width : 1;
    const float toSourceY = texture->pixelSize().height > 0 ? pictureHeight / texture->pixelSize().height : 1;
    const float sourceX[4] = {0, insets.left * toSourceX, pictureWidth - insets.right * toSourceX, pictureWidth};
    const float sourceY[4] = {0, insets.top * toSourceY, pictureHeight - insets.bottom * toSourceY, pictureHeight};
    // Corners keep their size; when the target is smaller than both corners they shrink together.
    const float shrinkX = std::min(1.0f, size.width / std::max(1.0f, insets.left + insets.right));
    const float shrinkY = std::min(1.0f, size.height / std::max(1.0f, insets.top + insets.bottom));
    // With insets of 20 and 20 on a node 30 wide, the factor is 30 / 40 = 0.75, so each corner
    // takes 15 and the edges are 0, 15, 15, 30. The middle column is then empty and skipped below.
    // The lower bound of 1 on the sum avoids dividing by zero when there are no insets.
    const float localX[4] = {0, insets.left * shrinkX, size.width - insets.right * shrinkX, size.width};
    // Local y runs upwards: the top row of the picture is at the top of the node.
    const float localY[4] = {size.height, size.height - insets.top * shrinkY, insets.bottom * shrinkY, 0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const SDL_Rect source{static_cast<int>(sourceX[column]), static_cast<int>(sourceY[row]),
                                  static_cast<int>(sourceX[column + 1] - sourceX[column]), static_cast<int>(sourceY[row + 1] - sourceY[row])};
            if (source.w <= 0 || source.h <= 0) continue;
            // A local rectangle starts at its lower edge, which is the next entry in localY. At
            // height 60 with insets of 20, the edges are 60, 40, 20, 0, so the top row starts at
            // 40 and is 20 high.
            const Rect local{{localX[column], localY[row + 1]}, {localX[column + 1] - localX[column], localY[row] - localY[row + 1]}};
            if (local.size.width <= 0 || local.size.height <= 0) continue;
            const SDL_FRect where = viewport_.toPixels(world.applyRect(local));
            SDL_RenderCopyF(renderer_, drawn, &source, &where);
        }
    }
}

void FrameDrawer::drawPlaceholder(Texture& texture, const SDL_FRect& where, Color3 tint, float alpha, bool named) {
    // The colour comes from the name, so the same picture keeps its colour from frame to frame,
    // apart from the node's tint.
    const Color3 color = multiply(placeholderColor(texture.name()), tint);
    const std::string name = director().textures().placeholderCaption(texture.name());
    if (director().textures().placeholderLook(texture) == PlaceholderLook::outline) {
        outline(where, {color.r, color.g, color.b, toByte(alpha * 0.9f)}, 2);
        // Several overlays share one frame: their names are staggered by the name's colour.
        const int pixelSize = std::clamp(static_cast<int>(where.h * 0.028f), 9, 22);
        if (Pixels* text = cachedText(name, annotationFont, pixelSize)) {
            const float step = static_cast<float>(pixelSize) * 1.3f;
            // One of twelve rows: colour (100, 50, 20) gives 100 + 150 + 140 = 390, and 390 % 12 =
            // 6, so the name sits seven steps down. The same name and tint always give the same
            // row.
            const float row = static_cast<float>((color.r + color.g * 3 + color.b * 7) % 12);
            const SDL_FRect box{where.x + 6, where.y + 6 + step * (row + 1), where.w - 12, step};
            drawTextIn(*text, box, TextAlign::left, color, alpha);
        }
        return;
    }
    fill(where, {color.r, color.g, color.b, toByte(alpha)});
    outline(where, {static_cast<Uint8>(color.r / 2), static_cast<Uint8>(color.g / 2), static_cast<Uint8>(color.b / 2), toByte(alpha)}, 1);
    if (!named) return;
    // The smaller of the two limits keeps the name in proportion on long or tall shapes: 300 by
    // 200 gives min(16, 27) = 16. A name still too wide is shrunk by drawTextIn.
    const int pixelSize = std::clamp(static_cast<int>(std::min(where.h * 0.08f, where.w * 0.09f)), 8, 32);
    if (Pixels* text = cachedText(name, annotationFont, pixelSize)) {
        // On a big picture the name goes to the bottom, out of the way of what lies on it.
        const bool big = where.h > 200;
        const SDL_FRect box = big ? SDL_FRect{where.x + 4, where.y + where.h * 0.86f, where.w - 8, where.h * 0.12f}
                                  : SDL_FRect{where.x + 4, where.y, where.w - 8, where.h};
        // The shadow is the same raster, tinted black and drawn first, one pixel right and down,
        // so it costs no second rasterising.
        SDL_FRect shadowBox = box;
        shadowBox.x += 1;
        shadowBox.y += 1;
        drawTextIn(*text, shadowBox, TextAlign::center, colors::black, alpha * 0.6f);
        drawTextIn(*text, box, TextAlign::center, colors::white, alpha);
    }
}

void FrameDrawer::drawLabel(const Label& label, const Transform& world, float alpha) {
    if (label.text().empty()) return;
    const Size size = label.contentSize();
    const SDL_FRect box = viewport_.toPixels(world.applyRect({{0, 0}, size}));
    // Font size, line pitch and shadow offset follow the vertical scale; the wrap width below
    // follows the horizontal one. Rasterising at the final pixel size keeps scaled text sharp.
    const float unitPixels = std::abs(world.scaleY) * viewport_.scale();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize() * unitPixels)));

    LabelEntry& entry = labels_[&label];
    // The map key is only an address, and a new label may be given the address of a destroyed one.
    // The weak pointer tells them apart, so an old raster is not shown for a new label.
    const bool same = !entry.node.expired() && entry.node.lock().get() == &label && entry.revision == label.revision() &&
                      entry.pixelSize == pixelSize;
    if (!same) {
        TextStyle style;
        style.kind = label.fontKind();
        style.font = label.font();
        style.pixelSize = pixelSize;
        style.wrapWidth = label.fixedWidth() * std::abs(world.scaleX) * viewport_.scale();
        style.linePitch = label.lineHeight() * unitPixels;
        style.align = label.alignment();
        entry.node = label.weak_from_this();
        // Revision and size are stored whatever rasteriseText returns, so a failed text is not
        // tried again until one of them changes. Colour, alpha and shadow are applied at drawing
        // time and are no part of the raster.
        entry.revision = label.revision();
        entry.pixelSize = pixelSize;
        entry.raster = rasteriseText(label.text(), style);
        ++labelRasters_;
    }
    if (entry.raster)
        drawTextIn(*entry.raster, box, label.alignment(), label.color(), alpha, label.shadow() ? &label : nullptr, unitPixels,
                   label.fixedHeight() > 0);
}

void FrameDrawer::drawTextIn(Pixels& raster, const SDL_FRect& box, TextAlign align, Color3 color, float alpha, const Label* shadowOf,
                             float unitPixels, bool atTop) {
    SDL_Texture* drawn = raster.textureFor(*target_);
    if (!drawn || raster.width() <= 0) return;
    const float width = static_cast<float>(raster.width()), height = static_cast<float>(raster.height());
    // One factor for both directions keeps the letters' proportions. A raster of 200 by 40 in a
    // box of 100 by 30 gives min(1, 0.5, 0.75) = 0.5, so it is drawn 100 by 20, and 5 below the
    // box's top when centred. A box side of zero or less sets no limit.
    const float shrink = std::min({1.0f, box.w > 0 ? box.w / width : 1.0f, box.h > 0 ? box.h / height : 1.0f});
    SDL_FRect where{box.x, atTop ? box.y : box.y + (box.h - height * shrink) / 2, width * shrink, height * shrink};
    if (align == TextAlign::center) where.x = box.x + (box.w - where.w) / 2;
    if (align == TextAlign::right) where.x = box.x + box.w - where.w;
    SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    if (shadowOf) {
        const Color4 shadow = shadowOf->shadowColor();
        SDL_SetTextureColorMod(drawn, shadow.r, shadow.g, shadow.b);
        // The shadow fades with the label: its own alpha of 128 at label alpha 0.5 gives 64.
        SDL_SetTextureAlphaMod(drawn, toByte(alpha * static_cast<float>(shadow.a) / 255));
        SDL_FRect shadowAt = where;
        shadowAt.x += shadowOf->shadowOffset().x * unitPixels;
        // Subtracted because a positive offset points up in design units, while frame y runs down.
        shadowAt.y -= shadowOf->shadowOffset().y * unitPixels;
        SDL_RenderCopyF(renderer_, drawn, nullptr, &shadowAt);
    }
    SDL_SetTextureColorMod(drawn, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(drawn, toByte(alpha));
    SDL_RenderCopyF(renderer_, drawn, nullptr, &where);
}

// Rasterised without a wrap width, so a long title is shrunk to the button rather than broken to
// fit it.
void FrameDrawer::drawButtonTitle(const ImageButton& button, const Transform& world, float alpha) {
    if (button.title().empty()) return;
    const float unitPixels = std::abs(world.scaleY) * viewport_.scale();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(button.titleFontSize() * unitPixels)));
    if (Pixels* text = cachedText(button.title(), button.titleFont(), pixelSize, 0, TextAlign::center)) {
        const SDL_FRect box = viewport_.toPixels(world.applyRect({{0, 0}, button.contentSize()}));
        drawTextIn(*text, box, TextAlign::center, button.titleColor(), alpha);
    }
}

// Built once, on first use, and owned by dot_; callers get a borrowed pointer.
Pixels* FrameDrawer::particleDot() {
    if (!dot_) {
        constexpr int side = 32;
        SDL_Surface* dot = makeSurface(side, side, 0x00FFFFFF);
        auto* pixels = static_cast<Uint32*>(dot->pixels);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / side * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / side * 2 - 1;
                // Falls from 1 at the centre to 0 at the rim and stays 0 in the square's corners.
                // Cubing it gives a small bright core with a wide soft halo: halfway out, 0.5
                // becomes 0.125, an alpha of 32. The colour is white throughout so that the vertex
                // colours can tint it.
                const float falloff = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                pixels[y * (dot->pitch / 4) + x] = (Uint32(toByte(falloff * falloff * falloff)) << 24) | 0xFFFFFF;
            }
        }
        dot_ = std::make_shared<Pixels>(dot, false);
    }
    return dot_.get();
}

// Gathers the live particles into one vertex list and draws them with a single call, which is why
// they share one texture and one blend mode.
void FrameDrawer::drawParticles(const ParticleSystem& system, const Transform& world, float alpha) {
    const auto& particles = system.particles();
    if (particles.empty()) return;
    const ParticleSettings& settings = system.settings();
    Pixels* image = particleDot();
    // Keeps the picture's pixels alive while image points at them. With a placeholder, or a
    // picture without pixels, image stays on the dot.
    std::shared_ptr<Pixels> named;
    if (!settings.textureName.empty()) {
        const std::shared_ptr<Texture> texture = director().textures().get(settings.textureName);
        if (!texture->placeholder()) {
            named = picturePixels(*texture);
            if (named->width() > 0) image = named.get();
        }
    }
    SDL_Texture* drawn = image->textureFor(*target_);
    if (!drawn) return;
    // Tint and fade come from the vertices, so any modulation left on a shared picture by a sprite
    // is reset first.
    SDL_SetTextureColorMod(drawn, 255, 255, 255);
    SDL_SetTextureAlphaMod(drawn, 255);
    SDL_SetTextureBlendMode(drawn, settings.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    // Thousands of small soft dots: filtering them costs the software renderer twice the time
    // and shows no difference.
    SDL_SetTextureScaleMode(drawn, SDL_ScaleModeNearest);

    // Clearing keeps the memory, so later frames need not allocate again unless there are more
    // particles than before.
    vertices_.clear();
    indices_.clear();
    vertices_.reserve(particles.size() * 4);
    indices_.reserve(particles.size() * 6);
    const float unitPixelsX = std::abs(world.scaleX) * viewport_.scale(), unitPixelsY = std::abs(world.scaleY) * viewport_.scale();
    for (const Particle& particle : particles) {
        // A particle with no life counts as finished. At age 1 of 4, t is 0.25, so a size going
        // from 20 to 40 is 25.
        const float t = particle.life > 0 ? std::clamp(particle.age / particle.life, 0.0f, 1.0f) : 1;
        const float size = particle.startSize + (particle.finishSize - particle.startSize) * t;
        if (size <= 0) continue;
        const Uint8 a = lerp(particle.startColor.a, particle.finishColor.a, t);
        const SDL_Color color{lerp(particle.startColor.r, particle.finishColor.r, t), lerp(particle.startColor.g, particle.finishColor.g, t),
                              lerp(particle.startColor.b, particle.finishColor.b, t), toByte(static_cast<float>(a) / 255 * alpha)};
        if (color.a == 0) continue;
        const SDL_FPoint centre = viewport_.toPixels(world.apply(particle.position));
        const float halfWidth = size * unitPixelsX / 2, halfHeight = size * unitPixelsY / 2;
        // Taken from the vertex count, not the particle's position in the list, because skipped
        // particles add no vertices.
        const int first = static_cast<int>(vertices_.size());
        vertices_.push_back({{centre.x - halfWidth, centre.y - halfHeight}, color, {0, 0}});
        vertices_.push_back({{centre.x + halfWidth, centre.y - halfHeight}, color, {1, 0}});
        vertices_.push_back({{centre.x + halfWidth, centre.y + halfHeight}, color, {1, 1}});
        vertices_.push_back({{centre.x - halfWidth, centre.y + halfHeight}, color, {0, 1}});
        // Two triangles that share the diagonal from corner 0 to corner 2; the second particle
        // drawn gets indices 4, 5, 6 and 4, 6, 7.
        for (int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + corner);
    }
    if (!vertices_.empty())
        SDL_RenderGeometry(renderer_, drawn, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
}

// Outlines an enabled tap area and writes its tag in the top left corner. Line thickness, margins
// and text size are in frame pixels, so they do not grow with the design scale.
void FrameDrawer::drawHotspot(const ControlButton& button, const Transform& world) {
    if (!button.enabled()) return;
    const SDL_FRect where = viewport_.toPixels(world.applyRect({{0, 0}, button.contentSize()}));
    fill(where, hotspotFill);
    outline(where, hotspotEdge, 2);
    if (button.tag() == noTag) return;
    if (Pixels* text = cachedText(std::to_string(button.tag()), annotationFont, 14)) {
        const SDL_FRect box{where.x + 5, where.y + 4, std::max(0.0f, where.w - 10), std::min(where.h - 8, 18.0f)};
        SDL_FRect shadow = box;
        shadow.x += 1;
        shadow.y += 1;
        drawTextIn(*text, shadow, TextAlign::left, colors::black, 0.8f);
        drawTextIn(*text, box, TextAlign::left, {hotspotEdge.r, hotspotEdge.g, hotspotEdge.b}, 1);
    }
}

// Sets the blend mode and colour each time, because the renderer keeps the ones from the last
// fill. Empty rectangles and full transparency draw nothing, so callers need not check for them.
void FrameDrawer::fill(const SDL_FRect& where, Color4 color) {
    if (color.a == 0 || where.w <= 0 || where.h <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &where);
}

void FrameDrawer::outline(const SDL_FRect& where, Color4 color, float thickness) {
    // Half the shorter side at most, so opposite edges meet in a thin rectangle instead of
    // overlapping.
    const float side = std::min({thickness, where.w / 2, where.h / 2});
    if (side <= 0) return;
    fill({where.x, where.y, where.w, side}, color);
    fill({where.x, where.y + where.h - side, where.w, side}, color);
    // The upright edges leave out the corners, already covered by the top and bottom ones; a
    // translucent colour would otherwise blend twice there. At 100 by 50 with thickness 2 they are
    // 46 high.
    fill({where.x, where.y + side, side, where.h - 2 * side}, color);
    fill({where.x + where.w - side, where.y + side, side, where.h - 2 * side}, color);
}

// Returns a raster owned by texts_, or null if rasterising failed. Pruning runs at the end of
// draw, so use the pointer within the frame and do not keep it.
Pixels* FrameDrawer::cachedText(const std::string& text, const std::string& font, int pixelSize, float wrapWidth, TextAlign align) {
    std::string key = font;
    // The separator keeps neighbouring numbers apart: size 11 with wrap 2 and size 1 with wrap 12
    // would otherwise run together as the same digits.
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    // Whole pixels only, so wrap widths of 100.2 and 100.9 share the raster made for whichever
    // came first.
    key += std::to_string(static_cast<int>(wrapWidth));
    key += '\x1f';
    key += std::to_string(static_cast<int>(align));
    key += '\x1f';
    key += text;
    auto entry = texts_.find(key);
    if (entry == texts_.end()) {
        TextStyle style;
        style.font = font;
        style.pixelSize = pixelSize;
        style.wrapWidth = wrapWidth;
        style.align = align;
        // A null raster is stored too, so a text that failed is not tried again while it stays in
        // use.
        entry = texts_.emplace(std::move(key), TextEntry{rasteriseText(text, style), 0}).first;
    }
    entry->second.lastFrame = frame_;
    return entry->second.raster.get();
}

// Called for each frame but sweeps only when the count is a multiple of 60.
void FrameDrawer::pruneCaches() {
    if (frame_ % 60 != 0) return;
    std::erase_if(labels_, [](const auto& entry) { return entry.second.node.expired(); });
    // Written as a sum because frame_ is unsigned and subtracting would wrap in the early frames.
    // A text last used in frame 100 survives the sweep at 240, as 280 is not below it, and goes at
    // 300.
    std::erase_if(texts_, [this](const auto& entry) { return entry.second.lastFrame + textKeepFrames < frame_; });
}

}  // namespace loom::sdl
