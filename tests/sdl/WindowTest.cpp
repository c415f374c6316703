// The game in a real window on a virtual X display, driven by real mouse and key events
// (xdotool through the XTEST extension), its frames taken with the window's own F12.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include "ProcessSupport.h"
#include "SdlTestSupport.h"

namespace {

using namespace std::chrono_literals;
using tg_test::Environment;
namespace fs = std::filesystem;

constexpr const char* windowTitle = "Escape Game Tessel Grove";
constexpr loom::Size design{640, 1136};
// A screen lower than the game's 1136-pixel frame: the window is shrunk to fit, so the design
// area is scaled and letterboxed in it.
constexpr const char* screenSize = "1024x900x24";

// Where the design area lies in a frame of that size (show-all).
struct Letterbox {
    float scale, left, top;
    explicit Letterbox(int width, int height)
        : scale(std::min(static_cast<float>(width) / design.width, static_cast<float>(height) / design.height)),
          left((static_cast<float>(width) - design.width * scale) / 2),
          top((static_cast<float>(height) - design.height * scale) / 2) {}
    SDL_Point pixel(loom::Vec2 point) const {
        return {static_cast<int>(left + point.x * scale), static_cast<int>(top + (design.height - point.y) * scale)};
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(TG_GAME_PROGRAM)) GTEST_SKIP() << "the game program is not built";
        xdotool_ = tg_test::findProgram("xdotool");
        if (xdotool_.empty()) GTEST_SKIP() << "xdotool is not installed (./dev installs it)";
        if (display_.start(screenSize).empty()) GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
        folder_ = tg_test::freshFolder("window");
        std::filesystem::create_directories(folder_ / "pictures");
    }
    void TearDown() override {
        game_.stop();
        if (!folder_.empty() && !HasFailure()) std::filesystem::remove_all(folder_);
    }

    Environment xEnvironment() const { return {{"DISPLAY", display_.display()}}; }

    std::optional<std::string> xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), xdotool_);
        return tg_test::runCapture(arguments, xEnvironment());
    }

    // Starts the game and finds its window; "" when it did not come up.
    std::string startGame(const std::vector<std::string>& extra = {}) {
        Environment environment = xEnvironment();
        environment["SDL_VIDEODRIVER"] = "x11";
        environment["SDL_AUDIODRIVER"] = "dummy";
        environment["XDG_PICTURES_DIR"] = (folder_ / "pictures").string();
        environment["HOME"] = folder_.string();
        // Under the sanitizer, the X and GL drivers' own leaks (from libraries unloaded before
        // the report, so no suppression can name them) would fail the game's exit; the leaks
        // of the back end itself are checked by the in-process tests.
        const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
        environment["ASAN_OPTIONS"] = std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0";
        std::vector<std::string> arguments{TG_GAME_PROGRAM, "--store", (folder_ / "store.sqlite3").string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        if (!game_.start(arguments, environment, -1, (folder_ / "game.log").string()))
            return "";
        const auto found = xdotool({"search", "--sync", "--onlyvisible", "--name", windowTitle});
        if (!found || found->empty()) return "";
        window_ = found->substr(0, found->find('\n'));
        xdotool({"windowfocus", "--sync", window_});
        // A first frame or two on the screen before anything is asked of it.
        std::this_thread::sleep_for(500ms);
        return window_;
    }

    void press(const std::string& key) { ASSERT_TRUE(xdotool({"key", "--clearmodifiers", key})); }

    // A real click at a design point (origin lower left) of the letterboxed window.
    void clickDesign(const Letterbox& box, loom::Vec2 point) {
        const SDL_Point at = box.pixel(point);
        ASSERT_TRUE(xdotool({"mousemove", "--window", window_, std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(xdotool({"click", "1"}));
    }

    // F12 in the window, and the picture it saved.
    loom::sdl::Image screenshot() {
        const auto before = pictures();
        press("F12");
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& path : pictures())
                if (std::find(before.begin(), before.end(), path) == before.end() && path.extension() == ".png")
                    return loom::sdl::loadImage(path.string());
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    std::vector<std::filesystem::path> pictures() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / "pictures")) found.push_back(entry.path());
        return found;
    }

    // The design rectangle of the room picture, (0, 190)–(640, 830), in frame pixels.
    static SDL_Rect roomRect(const Letterbox& box) {
        const SDL_Point topLeft = box.pixel({0, 830}), bottomRight = box.pixel({640, 190});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }

    tg_test::VirtualDisplay display_;
    tg_test::Child game_;
    std::string xdotool_, window_;
    std::filesystem::path folder_;
};

// Points 4 pixels inside each corner of the rectangle, and 4 outside its top and bottom edges.
std::vector<SDL_Point> insideCorners(SDL_Rect r) {
    return {{r.x + 4, r.y + 4}, {r.x + r.w - 5, r.y + 4}, {r.x + 4, r.y + r.h - 5}, {r.x + r.w - 5, r.y + r.h - 5}};
}

TEST_F(WindowTest, ClicksThroughTheTitleIntoARoomAndShowsItsPictureInTheRightPlace) {
    // The first view and the table's close-up as flat pictures of the test's own, found before
    // the game's art; the outlines on from the start, whatever art is there, so that H hides them.
    const fs::path flat = folder_ / "flat";
    fs::create_directories(flat);
    tg_test::writePicture(flat / "00_00.jpg", 750, 750, 0xFF5A7AA0);
    tg_test::writePicture(flat / "d00table.jpg", 750, 750, 0xFFB07A4A);
    ASSERT_FALSE(startGame({"--assets", flat.string(), "--show-hotspots"}).empty()) << "the game window did not appear; see " << (folder_ / "game.log");
    const loom::sdl::Image title = screenshot();
    ASSERT_FALSE(title.empty()) << "F12 saved no screenshot";
    // The window was shrunk to fit the screen; the screenshot has its size.
    ASSERT_LT(title.height, 900);
    const Letterbox box(title.width, title.height);
    // START, and the fade into the game.
    clickDesign(box, {320, 140});
    std::this_thread::sleep_for(2500ms);
    // A new game shows how to play first; its close button.
    clickDesign(box, {576, 922});
    std::this_thread::sleep_for(500ms);
    // Outlines off, so the picture shows plain.
    press("h");
    const loom::sdl::Image first = screenshot();
    ASSERT_EQ(first.width, title.width);

    // Not blank: more than a handful of colours.
    std::vector<std::uint32_t> colours(first.argb.begin(), first.argb.end());
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 8);

    // The room picture fills exactly its rectangle: the same colour in all four corners
    // inside, something else just outside above and below.
    const SDL_Rect room = roomRect(box);
    const loom::Color4 roomColour = first.at(room.x + 4, room.y + 4);
    EXPECT_FALSE(tg_test::near(roomColour, {0, 0, 0, 255}, 10)) << roomColour;
    for (const SDL_Point& p : insideCorners(room)) EXPECT_PRED3(tg_test::near, first.at(p.x, p.y), roomColour, 6);
    EXPECT_FALSE(tg_test::near(first.at(room.x + room.w / 2, room.y - 4), roomColour, 6));
    EXPECT_FALSE(tg_test::near(first.at(room.x + room.w / 2, room.y + room.h + 4), roomColour, 6));

    // A click on the table (the lower left of the first view) opens its close-up: another picture.
    clickDesign(box, {200, 300});
    std::this_thread::sleep_for(1500ms);
    const loom::sdl::Image second = screenshot();
    ASSERT_FALSE(second.empty());
    const loom::Color4 closeUpColour = second.at(room.x + 4, room.y + 4);
    EXPECT_FALSE(tg_test::near(closeUpColour, roomColour, 6)) << "the click did not reach the game";
    for (const SDL_Point& p : insideCorners(room)) EXPECT_PRED3(tg_test::near, second.at(p.x, p.y), closeUpColour, 6);

    // Resized wider than the design's shape: bars beside it, the picture scaled with the area.
    ASSERT_TRUE(xdotool({"windowsize", "--sync", window_, "700", "800"}));
    std::this_thread::sleep_for(500ms);
    const loom::sdl::Image resized = screenshot();
    ASSERT_EQ(resized.width, 700);
    ASSERT_EQ(resized.height, 800);
    const Letterbox wide(resized.width, resized.height);
    ASSERT_GT(wide.left, 20);
    EXPECT_PRED3(tg_test::near, resized.at(static_cast<int>(wide.left) - 3, 400), (loom::Color4{0, 0, 0, 255}), 0);
    const SDL_Rect scaledRoom = roomRect(wide);
    for (const SDL_Point& p : insideCorners(scaledRoom)) EXPECT_PRED3(tg_test::near, resized.at(p.x, p.y), closeUpColour, 6);

    // Hidden and shown again (what minimising does without a window manager): the frame
    // loop waits while hidden; the game must still answer afterwards.
    ASSERT_TRUE(xdotool({"windowunmap", "--sync", window_}));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(xdotool({"windowmap", "--sync", window_}));
    xdotool({"windowfocus", "--sync", window_});
    std::this_thread::sleep_for(300ms);
    const loom::sdl::Image shownAgain = screenshot();
    ASSERT_FALSE(shownAgain.empty()) << "the game did not come back from hiding";
    for (const SDL_Point& p : insideCorners(scaledRoom)) EXPECT_PRED3(tg_test::near, shownAgain.at(p.x, p.y), closeUpColour, 6);

    const long residentKb = game_.residentKb();
    RecordProperty("resident_kb", static_cast<int>(residentKb));
    std::cout << "resident memory of the windowed game: " << residentKb / 1024 << " MB\n";
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory would count too
    EXPECT_LT(residentKb, 150 * 1024);
#endif

    // Closing the window ends the program cleanly.
    const std::optional<int> status = game_.stop();
    ASSERT_TRUE(status) << "the game did not end when asked";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

// The keyboard in the real window: the arrows turn and Escape or Backspace goes back, each a tap
// on its button. Each view is a flat picture of its own colour, found before the game's art;
// each view's mean colour in the window is noted the first time it is seen, must differ from
// the others', and must be found again when the view comes back.
TEST_F(WindowTest, TheArrowKeysTurnAndEscapeOrBackspaceGoesBack) {
    const std::pair<const char*, std::uint32_t> pictures[] = {{"00_00.jpg", 0xFF5A7AA0}, {"03_00.jpg", 0xFF6AA05A}, {"d00table.jpg", 0xFFB07A4A}};
    const fs::path flat = folder_ / "flat";
    fs::create_directories(flat);
    for (const auto& [name, argb] : pictures) tg_test::writePicture(flat / name, 750, 750, argb);
    ASSERT_FALSE(startGame({"--assets", flat.string()}).empty()) << "the game window did not appear; see " << (folder_ / "game.log");
    const loom::sdl::Image title = screenshot();
    ASSERT_FALSE(title.empty()) << "F12 saved no screenshot";
    const Letterbox box(title.width, title.height);
    const SDL_Rect room = roomRect(box);
    clickDesign(box, {320, 140});
    std::this_thread::sleep_for(2500ms);
    clickDesign(box, {576, 922});
    std::this_thread::sleep_for(500ms);
    // Outlines off (placeholders may have turned them on), so the pictures show plain.
    press("h");
    std::this_thread::sleep_for(300ms);

    std::map<std::string, loom::Color4> seen;
    auto expectShown = [&](const std::string& view) {
        const loom::sdl::Image shown = screenshot();
        ASSERT_FALSE(shown.empty());
        // The mean over the room's rectangle: the view's own colour whatever the game lays over parts of it.
        std::uint64_t sums[3] = {0, 0, 0}, count = 0;
        for (int y = room.y; y < room.y + room.h; y += 4)
            for (int x = room.x; x < room.x + room.w; x += 4) {
                const loom::Color4 pixel = shown.at(x, y);
                sums[0] += pixel.r;
                sums[1] += pixel.g;
                sums[2] += pixel.b;
                ++count;
            }
        ASSERT_GT(count, 0u);
        const loom::Color4 colour{static_cast<std::uint8_t>(sums[0] / count), static_cast<std::uint8_t>(sums[1] / count),
                                  static_cast<std::uint8_t>(sums[2] / count), 255};
        if (const auto known = seen.find(view); known != seen.end()) {
            EXPECT_PRED3(tg_test::near, colour, known->second, 6);
            return;
        }
        for (const auto& [other, otherColour] : seen) EXPECT_FALSE(tg_test::near(colour, otherColour, 6)) << view << " looks like " << other;
        seen[view] = colour;
    };
    expectShown("front");

    struct Step {
        const char* what;
        const char* key;  // xdotool's name; empty: a click on the table instead
        const char* view;
    };
    const Step steps[] = {
        {.what = "the left arrow turns left", .key = "Left", .view = "left"},
        {.what = "the right arrow turns back", .key = "Right", .view = "front"},
        {.what = "a click on the table opens its close-up", .key = "", .view = "table"},
        {.what = "Escape goes back", .key = "Escape", .view = "front"},
        {.what = "a click on the table again", .key = "", .view = "table"},
        {.what = "Backspace goes back", .key = "BackSpace", .view = "front"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (*step.key) press(step.key);
        else clickDesign(box, {200, 300});
        std::this_thread::sleep_for(1500ms);
        expectShown(step.view);
    }
}

}  // namespace
