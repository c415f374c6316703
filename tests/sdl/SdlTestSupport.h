#pragma once
// Shared set-up of the back end's tests: a clean engine with a frame and a design size,
// a temporary asset folder, pictures written into it, and frames drawn off-screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/FreshStart.h"
#include "loom/Director.h"
#include "loom_sdl/Fonts.h"
#include "loom_sdl/Render.h"

namespace tg_test {

namespace fs = std::filesystem;

inline fs::path freshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("tg-sdl-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A PNG of one colour, with an optional border of another.
inline void writePicture(const fs::path& path, int width, int height, Uint32 argb, int border = 0, Uint32 borderArgb = 0) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, border > 0 ? borderArgb : argb);
    if (border > 0) {
        const SDL_Rect inside{border, border, width - 2 * border, height - 2 * border};
        SDL_FillRect(surface, &inside, argb);
    }
    IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
}

// The stand-ins the game installs for its two font files, as the golden images were drawn.
inline void useGameFontStandIns() {
    loom::sdl::setFontFileStandIns({{.file = "mplus-2c-regular.ttf", .family = "M PLUS 2", .weight = 80},
                                    {.file = "HelveticaNeueUltraLight.ttf", .family = "sans-serif", .weight = 40}});
}

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        useGameFontStandIns();
        assets_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        useFrame({640, 1136});
    }
    void TearDown() override {
        freshStart();
        loom::director().files().clear();
        fs::remove_all(assets_);
    }

    // A clean engine whose frame is that size, showing the 640 × 1136 design area.
    void useFrame(loom::Size frame) {
        loom::Director& director = loom::director();
        freshStart();
        director.files().clear();
        director.files().addRoot(assets_.string());
        director.createView("test", frame);
        director.setDesignResolution({640, 1136}, loom::ResolutionPolicy::showAll);
        director.textures().setPlaceholderSize([](const std::string&) { return loom::Size{750, 750}; });
        // A style of the tests' own, in the pictures' names: "p_" items are tiles captioned
        // without the prefix, a missing ".png" of the room's 750 pixels is an outline.
        director.textures().setPlaceholderLook([](const loom::Texture& texture) {
            if (texture.name().starts_with("p_")) return loom::PlaceholderLook::tile;
            const bool overlay = texture.name().ends_with(".png") && texture.pixelSize() == loom::Size{750, 750};
            return overlay ? loom::PlaceholderLook::outline : loom::PlaceholderLook::flat;
        });
        director.textures().setPlaceholderCaption([](const std::string& name) {
            const std::string bare = name.starts_with("p_") ? name.substr(2) : name;
            return bare.substr(0, bare.rfind('.'));
        });
    }

    loom::Ref<loom::Scene> showScene() {
        auto scene = loom::Scene::create();
        loom::director().runWithScene(scene);
        loom::director().drawFrame(0);
        return scene;
    }

    loom::sdl::Image render() {
        EXPECT_TRUE(frame_.render()) << frame_.error();
        return frame_.image();
    }

    // Design point to the frame pixel it lands on (for a 640 × 1136 frame they are the same
    // but for the flipped y).
    static SDL_Point pixelOf(loom::Vec2 design) {
        const loom::Size frame = loom::director().view().frameSize;
        const float scale = std::min(frame.width / 640, frame.height / 1136);
        const float left = (frame.width - 640 * scale) / 2, top = (frame.height - 1136 * scale) / 2;
        return {static_cast<int>(left + design.x * scale), static_cast<int>(top + (1136 - design.y) * scale)};
    }

    fs::path assets_;
    loom::sdl::OffscreenFrame frame_;
};

inline bool near(loom::Color4 actual, loom::Color4 expected, int tolerance = 3) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

inline loom::Color4 opaque(loom::Color3 color) { return {color.r, color.g, color.b, 255}; }

}  // namespace tg_test

namespace loom {
inline std::ostream& operator<<(std::ostream& out, const Color4& color) {
    return out << "rgb(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ")";
}
}  // namespace loom
