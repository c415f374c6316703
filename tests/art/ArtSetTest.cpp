// The game's own pictures as the build draws them: every picture the game can ask for is
// there, decodes, and has the size the game lays it at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "Build.h"
#include "app/Placeholders.h"

namespace {

namespace fs = std::filesystem;

TEST(ArtSet, EveryPictureTheGameAsksForIsBuiltDecodesAndHasItsSize) {
    std::string report;
    int checked = 0;
    for (const std::string& name : art::wantedNames(TG_MANIFEST)) {
        const fs::path file = fs::path(TG_ART_DIR) / name;
        SDL_Surface* picture = IMG_Load(file.c_str());
        if (!picture) {
            report += "  " + name + ": " + (fs::exists(file) ? IMG_GetError() : "not built") + "\n";
            continue;
        }
        const loom::Size size = placeholderSizeFor(name);
        if (picture->w != static_cast<int>(size.width) || picture->h != static_cast<int>(size.height))
            report += "  " + name + ": " + std::to_string(picture->w) + " x " + std::to_string(picture->h) + ", laid at " +
                      std::to_string(static_cast<int>(size.width)) + " x " + std::to_string(static_cast<int>(size.height)) + "\n";
        if (name.ends_with(".png") && !SDL_ISPIXELFORMAT_ALPHA(picture->format->format)) report += "  " + name + ": no alpha\n";
        SDL_FreeSurface(picture);
        ++checked;
    }
    EXPECT_EQ(report, "") << "in " << TG_ART_DIR << ":\n" << report;
    EXPECT_GT(checked, 500);
}

}  // namespace
