// Off-screen frames of small scenes: where pictures land and how they are tinted, the
// letterbox, 9-slice stretching, placeholders, hotspot outlines, fades and particles.
#include <gtest/gtest.h>

#include <string>

#include "Draw.h"
#include "Pixels.h"
#include "SdlTestSupport.h"
#include "loom/Button.h"
#include "loom/Particles.h"
#include "loom/Sprite.h"
#include "loom_sdl/Window.h"

namespace {

using loom::Color4;
using loom::Vec2;
using tg_test::near;
using tg_test::opaque;

constexpr Color4 black{0, 0, 0, 255};
constexpr Color4 white{255, 255, 255, 255};

class RenderTest : public tg_test::OffscreenTest {
protected:
    void TearDown() override {
        loom::sdl::setShowHotspots(false);
        OffscreenTest::TearDown();
    }
    Color4 at(const loom::sdl::Image& image, Vec2 design) const {
        const SDL_Point pixel = pixelOf(design);
        return image.at(pixel.x, pixel.y);
    }
    // A picture laid as the rooms lay theirs: its lower left corner at position in parent.
    static loom::Ref<loom::Sprite> lay(loom::Node& parent, const std::string& picture, Vec2 position = {0, 0},
                                       float scale = 1) {
        auto sprite = loom::Sprite::create(picture);
        sprite->setAnchor({0, 0});
        sprite->setPosition(position);
        sprite->setScale(scale);
        parent.addChild(sprite);
        return sprite;
    }
};

struct SpriteCase {
    const char* what;
    Vec2 anchor, position;
    float scale;
    std::uint8_t opacity;
    loom::Color3 color;
    Vec2 inside, outside;  // design points just inside and just outside the picture
    Color4 expected;
};

// clang-format off: a table laid out by hand
constexpr SpriteCase spriteCases[] = {
    {.what = "centre anchor", .anchor = {0.5f, 0.5f}, .position = {320, 568}, .scale = 1, .opacity = 255, .color = {255, 255, 255},
     .inside = {272, 520}, .outside = {268, 568}, .expected = {255, 255, 255, 255}},
    {.what = "corner anchor, scaled", .anchor = {0, 0}, .position = {100, 100}, .scale = 2, .opacity = 255, .color = {255, 255, 255},
     .inside = {298, 298}, .outside = {302, 200}, .expected = {255, 255, 255, 255}},
    {.what = "half opacity over black", .anchor = {0, 0}, .position = {0, 0}, .scale = 1, .opacity = 128, .color = {255, 255, 255},
     .inside = {50, 50}, .outside = {102, 50}, .expected = {128, 128, 128, 255}},
    {.what = "tinted", .anchor = {1, 1}, .position = {640, 1136}, .scale = 1, .opacity = 255, .color = {255, 0, 0},
     .inside = {545, 1040}, .outside = {535, 1040}, .expected = {255, 0, 0, 255}},
};
// clang-format on

TEST_F(RenderTest, SpritesLandWhereAnchorPositionAndScalePutThem) {
    tg_test::writePicture(assets_ / "white.png", 100, 100, 0xFFFFFFFF);
    for (const SpriteCase& c : spriteCases) {
        SCOPED_TRACE(c.what);
        auto scene = showScene();
        auto sprite = loom::Sprite::create("white.png");
        sprite->setAnchor(c.anchor);
        sprite->setPosition(c.position);
        sprite->setScale(c.scale);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.color);
        scene->addChild(sprite);
        const auto image = render();
        EXPECT_PRED3(near, at(image, c.inside), c.expected, 3);
        EXPECT_PRED3(near, at(image, c.outside), black, 3);
    }
}

TEST_F(RenderTest, ShowAllKeepsTheBarsBesideTheDesignAreaEmpty) {
    // Wider than the design: bars left and right, 180 pixels each.
    useFrame({1000, 1136});
    auto scene = showScene();
    scene->addChild(loom::ColorLayer::create({255, 255, 255, 255}, {2000, 2000}));
    const auto image = render();
    EXPECT_PRED3(near, image.at(170, 500), black, 0);
    EXPECT_PRED3(near, image.at(830, 500), black, 0);
    EXPECT_PRED3(near, image.at(190, 500), white, 0);
    EXPECT_PRED3(near, image.at(810, 500), white, 0);
}

TEST_F(RenderTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30 × 30: a 10-pixel red frame round a green middle, stretched to 300 × 90.
    tg_test::writePicture(assets_ / "frame.png", 30, 30, 0xFF00FF00, 10, 0xFFFF0000);
    auto scene = showScene();
    auto panel = loom::NineSliceSprite::create("frame.png");
    panel->setAnchor({0, 0});
    panel->setPosition(100, 100);
    panel->setContentSize({300, 90});
    scene->addChild(panel);
    const auto image = render();
    const Color4 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    EXPECT_PRED3(near, at(image, {105, 105}), red, 3);    // a corner
    EXPECT_PRED3(near, at(image, {250, 185}), red, 3);    // the top edge, stretched
    EXPECT_PRED3(near, at(image, {112, 145}), green, 3);  // the frame stays 10 wide
    EXPECT_PRED3(near, at(image, {250, 145}), green, 3);  // the middle
    EXPECT_PRED3(near, at(image, {395, 145}), red, 3);    // the right edge
    EXPECT_PRED3(near, at(image, {405, 145}), black, 3);
}

TEST_F(RenderTest, MissingPicturesKeepTheRoomBelowVisible) {
    tg_test::writePicture(assets_ / "room.png", 750, 750, 0xFF2040A0);
    auto scene = showScene();
    auto room = lay(*scene, "room.png", {0, 190}, 640.0f / 750);
    // A missing overlay of the room's size is only an outline.
    lay(*room, "d00cover.png");
    const auto image = render();
    EXPECT_PRED3(near, at(image, {320, 300}), (Color4{0x20, 0x40, 0xA0, 255}), 3);
    EXPECT_PRED3(near, at(image, {0.5f, 500}), opaque(loom::sdl::placeholderColor("d00cover.png")), 40);
}

TEST_F(RenderTest, MissingPicturesAreFlatColoursAndItemsRoundedTiles) {
    auto scene = showScene();
    lay(*scene, "d11wall.jpg", {0, 0}, 0.5f);
    loom::director().textures().setPlaceholderSize([](const std::string&) { return loom::Size{100, 100}; });
    lay(*scene, "p_knife.png", {500, 800});
    const auto image = render();
    // Away from the name written in the middle.
    EXPECT_PRED3(near, at(image, {20, 20}), opaque(loom::sdl::placeholderColor("d11wall.jpg")), 3);
    EXPECT_PRED3(near, at(image, {501, 801}), black, 3);  // the tile's rounded corner
    EXPECT_PRED3(near, at(image, {515, 820}), opaque(loom::sdl::placeholderColor("p_knife.png")), 3);
}

TEST_F(RenderTest, MissingPicturesAreDrawnAsTheInstalledStyleSays) {
    // Without a style every missing picture is a flat colour: the same item is no tile.
    loom::director().textures().setPlaceholderLook({});
    auto scene = showScene();
    loom::director().textures().setPlaceholderSize([](const std::string&) { return loom::Size{100, 100}; });
    lay(*scene, "p_knife.png", {500, 800});
    const auto flat = render();
    EXPECT_PRED3(near, at(flat, {505, 805}), opaque(loom::sdl::placeholderColor("p_knife.png")), 3);
    // A style that makes every picture a tile.
    loom::director().textures().setPlaceholderLook([](const loom::Texture&) { return loom::PlaceholderLook::tile; });
    lay(*scene, "d11wall.jpg", {100, 800});
    loom::director().drawFrame(0);
    const auto tiles = render();
    EXPECT_PRED3(near, at(tiles, {101, 801}), black, 3);  // the tile's rounded corner
    EXPECT_PRED3(near, at(tiles, {115, 820}), opaque(loom::sdl::placeholderColor("d11wall.jpg")), 3);
}

TEST_F(RenderTest, HotspotsAreInvisibleUnlessOutlined) {
    for (const bool outlined : {false, true}) {
        SCOPED_TRACE(outlined ? "outlined" : "plain");
        loom::sdl::setShowHotspots(outlined);
        auto scene = showScene();
        auto hotspot = loom::ControlButton::create(loom::NineSliceSprite::create("_btnTr30.png"));
        hotspot->setAnchor({0, 0});
        hotspot->setPosition(100, 300);
        hotspot->setPreferredSize({200, 100});
        hotspot->setTag(2042);
        scene->addChild(hotspot);
        const auto image = render();
        const Color4 edge = at(image, {100.5f, 350});
        const Color4 middle = at(image, {200, 320});
        if (outlined) {
            EXPECT_FALSE(near(edge, black, 20)) << edge;
            EXPECT_FALSE(near(middle, black, 0)) << middle;
        } else {
            EXPECT_PRED3(near, edge, black, 0);
            EXPECT_PRED3(near, middle, black, 0);
        }
    }
}

TEST_F(RenderTest, HotspotOutlinesFollowTheArtUntilChosen) {
    loom::sdl::resetShowHotspots();
    tg_test::writePicture(assets_ / "room.jpg", 8, 8, 0xFF808080);
    loom::Sprite::create("room.jpg");
    EXPECT_FALSE(loom::sdl::showHotspots()) << "all the art is there";
    loom::Sprite::create("d00table.jpg");
    EXPECT_TRUE(loom::sdl::showHotspots()) << "a picture is missing";
    loom::sdl::setShowHotspots(false);
    EXPECT_FALSE(loom::sdl::showHotspots());
    loom::sdl::resetShowHotspots();
    EXPECT_TRUE(loom::sdl::showHotspots());
}

TEST_F(RenderTest, FadeOverlayCoversTheFrameWithTheTransitionColour) {
    auto scene = showScene();
    loom::director().replaceSceneWithFade(loom::Scene::create(), 1.0, loom::colors::white);
    loom::director().drawFrame(0);
    loom::director().drawFrame(0.25);
    ASSERT_TRUE(loom::director().transition());
    const std::uint8_t alpha = loom::director().transition()->overlayAlpha();
    ASSERT_GT(alpha, 40);
    ASSERT_LT(alpha, 250);
    const auto image = render();
    EXPECT_PRED3(near, image.at(320, 568), (Color4{alpha, alpha, alpha, 255}), 2);
}

TEST_F(RenderTest, FireAddsWarmLightThatRises) {
    auto scene = showScene();
    auto fire = loom::ParticleSystem::createFire(300);
    fire->setPosition(320, 400);
    scene->addChild(fire);
    for (int frame = 0; frame < 120; ++frame) loom::director().drawFrame(1.0 / 60);
    ASSERT_FALSE(fire->particles().empty());
    const auto image = render();
    const SDL_Point emitter = pixelOf({320, 400});
    int warm = 0, above = 0, cold = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color4 pixel = image.at(x, y);
            if (pixel.r + pixel.g + pixel.b < 30) continue;
            if (pixel.r >= pixel.b) ++warm;
            else ++cold;
            if (y < emitter.y) ++above;
        }
    }
    EXPECT_GT(warm, 500);
    EXPECT_EQ(cold, 0);
    EXPECT_GT(above, warm * 3 / 4);
}

TEST_F(RenderTest, AdditiveParticlesBrightenWhatIsBelow) {
    auto scene = showScene();
    scene->addChild(loom::ColorLayer::create({0, 0, 200, 255}, {640, 1136}));
    auto glow = loom::ParticleSystem::createFire(50);
    loom::ParticleSettings settings = glow->settings();
    settings.sourcePositionVariance = {0, 0};
    settings.speed = settings.speedVariance = 0;
    settings.startColor = settings.finishColor = {200, 100, 0, 255};
    settings.startColorVariance = settings.finishColorVariance = {0, 0, 0, 0};
    glow->setSettings(settings);
    glow->setPosition(320, 568);
    scene->addChild(glow);
    loom::director().drawFrame(0.5);
    const auto image = render();
    const Color4 centre = image.at(320, 568);
    EXPECT_GT(centre.r, 150);
    EXPECT_GE(centre.b, 199);  // added to, not covered
}

}  // namespace

namespace {

// A window's renderer, which drops the surfaces of pictures once uploaded, and a screenshot's,
// each on a small surface of its own; the renderers go first, as the window's does.
struct Renderers {
    Renderers() { window.keepsSurfaces = false; }
    ~Renderers() {
        for (auto* target : {&window, &shot}) {
            target->alive.reset();
            SDL_DestroyRenderer(target->renderer);
        }
        SDL_FreeSurface(windowSurface);
        SDL_FreeSurface(shotSurface);
    }
    Renderers(const Renderers&) = delete;
    Renderers& operator=(const Renderers&) = delete;

    SDL_Surface* windowSurface = loom::sdl::makeSurface(8, 8);
    SDL_Surface* shotSurface = loom::sdl::makeSurface(8, 8);
    loom::sdl::RenderTarget window{SDL_CreateSoftwareRenderer(windowSurface)};
    loom::sdl::RenderTarget shot{SDL_CreateSoftwareRenderer(shotSurface)};
};

// A window drops the surfaces of pictures it has uploaded; a screenshot drawn afterwards on
// another renderer must still get the picture.
TEST(PixelsTest, ADroppedSurfaceIsMadeAgainForAnotherRenderer) {
    int remade = 0;
    loom::sdl::Pixels pixels(loom::sdl::makeSurface(4, 4, 0xFF00FF00), true, [&remade] {
        ++remade;
        return loom::sdl::makeSurface(4, 4, 0xFF00FF00);
    });
    Renderers renderers;
    loom::sdl::RenderTarget &window = renderers.window, &shot = renderers.shot;
    ASSERT_NE(pixels.textureFor(window), nullptr);
    EXPECT_EQ(pixels.textureFor(window), pixels.textureFor(window));  // made once per renderer
    EXPECT_EQ(remade, 0);
    ASSERT_NE(pixels.textureFor(shot), nullptr);
    EXPECT_EQ(remade, 1);
}

// The window's renderer goes before the process ends, and the drawer's cached pixels only
// after it: had the drawer kept the renderer's token, they would destroy the textures that
// went with the renderer a second time.
TEST_F(RenderTest, TheDrawerKeepsNoRendererAliveAfterAFrame) {
    auto scene = showScene();
    lay(*scene, "d11wall.jpg");  // missing: a placeholder with its name
    SDL_Surface* surface = loom::sdl::makeSurface(640, 1136);
    loom::sdl::RenderTarget window{SDL_CreateSoftwareRenderer(surface)};
    window.keepsSurfaces = false;
    ASSERT_NE(window.renderer, nullptr);
    loom::sdl::frameDrawer().draw(window, 640, 1136);
    const std::weak_ptr<int> token = window.alive;
    window.alive.reset();
    SDL_DestroyRenderer(window.renderer);
    SDL_FreeSurface(surface);
    EXPECT_TRUE(token.expired());
}

// A picture whose file went bad after it was first decoded is not decoded again every frame.
TEST(PixelsTest, ASurfaceThatCannotBeMadeAgainIsNotTriedAgain) {
    int remade = 0;
    loom::sdl::Pixels pixels(loom::sdl::makeSurface(4, 4, 0xFF00FF00), true, [&remade] {
        ++remade;
        return static_cast<SDL_Surface*>(nullptr);
    });
    Renderers renderers;
    loom::sdl::RenderTarget &window = renderers.window, &shot = renderers.shot;
    ASSERT_NE(pixels.textureFor(window), nullptr);
    EXPECT_FALSE(pixels.failed());
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(pixels.textureFor(shot), nullptr);
    EXPECT_EQ(remade, 1);
    EXPECT_TRUE(pixels.failed());
    EXPECT_NE(pixels.textureFor(window), nullptr);  // what was made stays drawable
}

}  // namespace

namespace {

// Overlays are mostly a small shape in a large transparent frame; only the shape is kept
// in memory, and it must still be drawn exactly where it lies in the whole picture.
TEST(PixelsTest, ALargePictureKeepsOnlyItsVisiblePartAndKnowsWhereItLies) {
    SDL_Surface* surface = loom::sdl::makeSurface(400, 300);
    const SDL_Rect shape{50, 60, 40, 30};
    SDL_FillRect(surface, &shape, 0xFFFF0000);
    loom::sdl::Pixels trimmed(surface, false, {}, true);
    EXPECT_EQ(trimmed.width(), 400);
    EXPECT_EQ(trimmed.height(), 300);
    EXPECT_TRUE(trimmed.trimmed());
    EXPECT_EQ(trimmed.content().x, 50);
    EXPECT_EQ(trimmed.content().y, 60);
    EXPECT_EQ(trimmed.content().w, 40);
    EXPECT_EQ(trimmed.content().h, 30);

    SDL_Surface* small = loom::sdl::makeSurface(60, 60);
    SDL_FillRect(small, &shape, 0xFFFF0000);
    EXPECT_FALSE(loom::sdl::Pixels(small, false, {}, true).trimmed());  // nine-slice sources stay whole
}

TEST_F(RenderTest, ATrimmedOverlayIsDrawnWhereItsShapeLies) {
    // A 750-pixel overlay, transparent but for a 150 × 150 block in its middle.
    tg_test::writePicture(assets_ / "overlay.png", 750, 750, 0xFFFFFFFF, 300, 0x00000000);
    auto scene = showScene();
    lay(*scene, "overlay.png", {0, 190}, 640.0f / 750);
    const auto image = render();
    // The block covers design x 256..384 and y 190 + 256..384.
    EXPECT_PRED3(near, at(image, {320, 510}), white, 3);
    EXPECT_PRED3(near, at(image, {262, 452}), white, 3);
    EXPECT_PRED3(near, at(image, {378, 568}), white, 3);
    EXPECT_PRED3(near, at(image, {250, 510}), black, 3);
    EXPECT_PRED3(near, at(image, {390, 510}), black, 3);
    EXPECT_PRED3(near, at(image, {320, 440}), black, 3);
}

}  // namespace
