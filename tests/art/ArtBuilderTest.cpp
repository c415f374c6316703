// The art builder on sources of the test's own: states shown by recipe, families, formats,
// and drawing again only what changed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "Build.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* palette = ".dark { fill: #202020; } .bright { fill: #f0f0f0; } .state { display: none; }\n";

// A 100 × 100 field of "dark", with a bright square in the state group "lit" and one of the
// piece file's bright squares used from it.
constexpr const char* room = R"(<?xml version="1.0"?>
<?xml-stylesheet href="palette.css" type="text/css"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100" viewBox="0 0 100 100">
  <rect class="dark" width="100" height="100"/>
  <g id="lit" class="state"><rect class="bright" x="0" y="0" width="50" height="50"/></g>
  <g id="v0" class="state"><rect class="bright" x="50" y="50" width="10" height="10"/></g>
  <g id="v1" class="state"><rect class="bright" x="80" y="50" width="10" height="10"/></g>
  <use xlink:href="piece.svg#block" x="0" y="0"/>
</svg>
)";
constexpr const char* piece = R"(<?xml version="1.0"?>
<?xml-stylesheet href="palette.css" type="text/css"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="block"><rect class="bright" x="60" y="0" width="40" height="20"/></g></svg>
)";

constexpr art::Picture pictures[] = {
    {.name = "00_00.jpg", .source = "room.svg"},
    {.name = "00_10.jpg", .source = "room.svg", .show = "lit"},
    {.name = "p_knife.png", .source = "piece.svg", .element = "block"},
};
constexpr art::Family families[] = {
    {.name = "d99dial%a%b.png", .source = "room.svg", .show = "v%b", .a = 1, .b = 2},
};
constexpr art::Group group{.name = "test", .pictures = pictures, .families = families};
constexpr const art::Group* groups[] = {&group};

struct Pixel {
    int r, g, b, a;
};

Pixel pixelAt(const fs::path& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return {-1, -1, -1, -1};
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    const Uint8* p = row + static_cast<std::ptrdiff_t>(x) * 4;
    const Pixel pixel{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(surface);
    return pixel;
}

bool isBright(const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class ArtBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(svg());
        writeBytes(svg() / "palette.css", palette);
        writeBytes(svg() / "room.svg", room);
        writeBytes(svg() / "piece.svg", piece);
    }
    fs::path svg() const { return folder.path() / "svg"; }
    fs::path out() const { return folder.path() / "out"; }
    art::BuildResult build(const std::vector<std::string>& wanted = {}, int jpegQuality = art::desktopJpegQuality) {
        std::ostringstream log;
        const art::Plan plan = art::plan(groups, svg(), out(), wanted, jpegQuality);
        EXPECT_TRUE(plan.errors.empty()) << plan.errors.front();
        return art::build(plan, out(), 2, log);
    }
    TempFolder folder;
};

TEST_F(ArtBuilder, DrawsEachPictureWithTheStatesItsRecipeShowsAtTheSizeTheGameLaysIt) {
    const art::BuildResult result = build();
    EXPECT_EQ(result.drawn, 5);
    EXPECT_TRUE(result.failures.empty());
    // A room picture is 750 × 750 whatever its source's size; the state group shows only where asked.
    EXPECT_FALSE(isBright(pixelAt(out() / "00_00.jpg", 100, 100)));
    EXPECT_TRUE(isBright(pixelAt(out() / "00_10.jpg", 100, 100)));
    EXPECT_TRUE(isBright(pixelAt(out() / "00_00.jpg", 700, 50))) << "the piece used from another file keeps its palette";
    // Each member of a family shows its own state.
    EXPECT_TRUE(isBright(pixelAt(out() / "d99dial00.png", 412, 412)));
    EXPECT_FALSE(isBright(pixelAt(out() / "d99dial00.png", 637, 412)));
    EXPECT_TRUE(isBright(pixelAt(out() / "d99dial01.png", 637, 412)));
    // An element fitted to an item picture (480 × 480), transparent around it.
    EXPECT_TRUE(isBright(pixelAt(out() / "p_knife.png", 240, 240)));
    EXPECT_EQ(pixelAt(out() / "p_knife.png", 240, 5).a, 0);
}

TEST_F(ArtBuilder, DrawsAgainOnlyThePicturesWhoseSourcesChanged) {
    build();
    EXPECT_EQ(build().drawn, 0);
    // Newer than what was drawn from it: the piece is used by the room pictures too.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeBytes(svg() / "piece.svg", piece);
    const art::BuildResult again = build();
    EXPECT_EQ(again.drawn, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeBytes(svg() / "room.svg", room);
    EXPECT_EQ(build().drawn, 4) << "the item drawn from the piece alone stays as it is";
}

// The page's copy is drawn at another JPEG quality: the JPEGs are drawn again, smaller, and the
// PNGs, which have no quality, stay as they were.
TEST_F(ArtBuilder, AnotherJpegQualityDrawsTheJpegsAgainSmallerAndLeavesThePngs) {
    build();
    const auto desktopJpeg = fs::file_size(out() / "00_10.jpg");
    const std::string png = readBytes(out() / "p_knife.png");
    const art::BuildResult page = build({}, 40);
    EXPECT_EQ(page.drawn, 2) << "the two JPEGs";
    EXPECT_LT(fs::file_size(out() / "00_10.jpg"), desktopJpeg);
    EXPECT_EQ(readBytes(out() / "p_knife.png"), png);
    EXPECT_TRUE(isBright(pixelAt(out() / "00_10.jpg", 100, 100)));
    EXPECT_EQ(build({}, 40).drawn, 0);
}

TEST_F(ArtBuilder, ListsWhatTheGameAsksForThatNoRecipeDrawsAndRemovesWhatNoRecipeDrawsAnyMore) {
    const art::Plan plan = art::plan(groups, svg(), out(), {"00_00.jpg", "nothing.png"});
    EXPECT_EQ(plan.missing, std::vector<std::string>{"nothing.png"});
    build();
    writeBytes(out() / ".art-stamps", readBytes(out() / ".art-stamps") + "gone.png\tan old recipe\n");
    writeBytes(out() / "gone.png", "old");
    EXPECT_EQ(build().removed, 1);
    EXPECT_FALSE(fs::exists(out() / "gone.png"));
}

TEST_F(ArtBuilder, ASourceThatCannotBeReadIsAFailureAndLeavesNoStamp) {
    writeBytes(svg() / "room.svg", "<svg");
    const art::BuildResult result = build();
    EXPECT_EQ(result.failures.size(), 4u);
    writeBytes(svg() / "room.svg", room);
    EXPECT_EQ(build().drawn, 4) << "what failed is drawn once its source is mended";
}

}  // namespace
