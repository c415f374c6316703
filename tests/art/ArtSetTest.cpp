// The game's own pictures as the build draws them: every picture the game can ask for is
// there, decodes, and has the size the game lays it at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Build.h"
#include "ProcessSupport.h"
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
        // A room overlay is laid over the whole room: it must let the room show through.
        if (name.ends_with(overlayPictureExtension) && size == overlayPictureSize && !SDL_ISPIXELFORMAT_ALPHA(picture->format->format))
            report += "  " + name + ": an overlay without transparency\n";
        SDL_FreeSurface(picture);
        ++checked;
    }
    EXPECT_EQ(report, "") << "in " << TG_ART_DIR << ":\n"
                          << report;
    EXPECT_GT(checked, 500);
}

// The program with no --assets finds the build's art beside itself: the whole walkthrough, in
// both languages, asks for no picture the build does not draw.
class WalkthroughWithTheBuiltArt : public ::testing::TestWithParam<const char*> {};

TEST_P(WalkthroughWithTheBuiltArt, AsksForNoMissingPicture) {
    const fs::path folder = fs::temp_directory_path() / ("tg-art-walk-" + std::string(GetParam()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path log = folder / "err.log";
    tg_test::Child game;
    ASSERT_TRUE(game.start({TG_GAME_PROGRAM, "--headless", "--scene", "game", "--lang", GetParam(), "--script", TG_WALKTHROUGH_SCRIPT,
                            "--store", (folder / "store.sqlite3").string()},
                           {}, -1, log.string()));
    while (game.running()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::optional<int> status = game.stop();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "see " << log;
    std::ifstream errors(log);
    std::string missing;
    for (std::string line; std::getline(errors, line);)
        for (const char* trouble : {"missing picture", "unreadable picture", "cannot decode picture"})
            if (line.find(trouble) != std::string::npos) missing += "  " + line + "\n";
    EXPECT_EQ(missing, "");
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WalkthroughWithTheBuiltArt, ::testing::Values("en", "ja"));

}  // namespace
