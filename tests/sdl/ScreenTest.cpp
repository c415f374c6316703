// Screens against small golden images: the game's own screens, with the art the build draws,
// through the program's headless driver, and a scene of every kind of node drawn in-process. A difference within
// the tolerance (font hinting, rounding) passes; on failure both images are saved.
// To accept a deliberate change of look: TG_UPDATE_GOLDEN=1 ctest -R ScreenTest
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "ProcessSupport.h"
#include "SdlTestSupport.h"
#include "loom/Button.h"
#include "loom/Label.h"
#include "loom/Particles.h"
#include "loom/Sprite.h"
#include "loom_sdl/Window.h"

namespace {

namespace fs = std::filesystem;
using loom::sdl::Image;

// The frame's width and height are divided by this, so changing it changes the size of the shrunk
// images and makes every stored golden fail the size check until it is written again.
constexpr int shrink = 4;  // goldens are a quarter of the frame each way
// Compared with the largest of a pixel's three channel differences: 40 still passes, 41 counts as
// differing.
constexpr int channelTolerance = 40;
constexpr double maxDifferingShare = 0.01, maxMeanDifference = 3.0;

// Box-filtered to a quarter: small files, and blind to a pixel's worth of glyph hinting.
Image shrunk(const Image& full) {
    Image small;
    // Integer division drops a leftover strip narrower than a block at the right and bottom, so
    // the loops below never read past the full frame.
    small.width = full.width / shrink;
    small.height = full.height / shrink;
    small.argb.resize(std::size_t(small.width) * small.height);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < shrink; ++dy)
                for (int dx = 0; dx < shrink; ++dx) {
                    const loom::Color4 pixel = full.at(x * shrink + dx, y * shrink + dy);
                    sum[0] += pixel.r, sum[1] += pixel.g, sum[2] += pixel.b;
                }
            // A block has 16 pixels, so a sum is at most 16 × 255 = 4080 and its mean at most 255;
            // it fits its byte and cannot spill into the next channel when shifted. Fractions are
            // cut off.
            const auto mean = [](int total) { return static_cast<std::uint32_t>(total / (shrink * shrink)); };
            // Alpha is not averaged: every shrunk pixel is written opaque.
            small.argb[std::size_t(y) * small.width + x] = 0xFF000000u | mean(sum[0]) << 16 | mean(sum[1]) << 8 | mean(sum[2]);
        }
    return small;
}

// The ASSERT and GTEST_SKIP macros return from this function only, which is why it must be void.
// The calling test carries on, so one update run writes the goldens of all its cases.
void expectMatchesGolden(const Image& frame, const std::string& name) {
    ASSERT_FALSE(frame.empty()) << name << ": nothing drawn";
    const Image actual = shrunk(frame);
    const fs::path golden = fs::path(TG_GOLDEN_DIR) / (name + ".png");
    if (const char* update = std::getenv("TG_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(loom::sdl::saveImage(actual, golden.string()));
        GTEST_SKIP() << "golden image written: " << golden;
    }
    const Image expected = loom::sdl::loadImage(golden.string());
    const fs::path failures = fs::current_path() / "golden-failures";
    // Called only inside failure messages, which GoogleTest evaluates only when the check fails,
    // so a passing run leaves no images behind.
    auto keepBoth = [&] {
        fs::create_directories(failures);
        loom::sdl::saveImage(actual, (failures / (name + "-actual.png")).string());
        loom::sdl::saveImage(frame, (failures / (name + "-actual-full.png")).string());
        if (!expected.empty()) loom::sdl::saveImage(expected, (failures / (name + "-expected.png")).string());
        return failures.string();
    };
    ASSERT_FALSE(expected.empty()) << "no golden image " << golden << " (make it with TG_UPDATE_GOLDEN=1); this frame: " << keepBoth();
    // Both sizes must agree before the loop below, which reads the two images with the same
    // coordinates.
    ASSERT_EQ(actual.width, expected.width) << "frame size changed; both images in " << keepBoth();
    ASSERT_EQ(actual.height, expected.height) << "frame size changed; both images in " << keepBoth();
    std::size_t differing = 0;
    double total = 0;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const loom::Color4 a = actual.at(x, y), e = expected.at(x, y);
            // The worst channel stands for the pixel: (100, 50, 20) against (90, 95, 20) differs
            // by 10, 45 and 0, so it adds 45 to the total and counts as differing.
            const int difference = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)});
            total += difference;
            if (difference > channelTolerance) ++differing;
        }
    const double pixels = static_cast<double>(actual.argb.size());
    // The two limits catch different changes. A 640 × 1136 frame shrinks to 160 × 284 = 45440
    // pixels, of which 454 may differ strongly. If every pixel is off by 5, none counts as
    // differing, yet the mean of 5 fails.
    const bool same = static_cast<double>(differing) <= maxDifferingShare * pixels && total / pixels <= maxMeanDifference;
    EXPECT_TRUE(same) << name << ": " << differing << " of " << actual.argb.size() << " pixels differ, mean difference "
                      << total / pixels << "; both images in " << (same ? std::string() : keepBoth());
}

// The program's own screens, reached by driver scripts.
struct ScreenCase {
    const char* name;
    const char* arguments;  // extra command-line arguments
    // Must be empty or end with a newline, since the screenshot command is appended straight after
    // it.
    const char* script;     // the driver's commands before the screenshot
};

// A new game opens with the how-to layer over the room; its close button is at (576, 922).
constexpr ScreenCase screenCases[] = {
    {.name = "title", .arguments = "", .script = "wait 1\n"},
    {.name = "how-to", .arguments = "--scene game", .script = "wait 1\n"},
    {.name = "room", .arguments = "--scene game", .script = "wait 0.5\ntap 576 922\nwait 0.5\n"},
    {.name = "table-close-up", .arguments = "--scene game", .script = "wait 0.5\ntap 576 922\nwait 0.5\ntap 200 300\nwait 1.5\n"},
};

TEST(ScreenTest, GameScreensLookAsBefore) {
    if (!fs::exists(TG_GAME_PROGRAM)) GTEST_SKIP() << "the game program is not built";
#ifndef TG_BUILT_ART
    GTEST_SKIP() << "the golden screens show the game's own art, which this build does not draw";
#endif
    const fs::path folder = tg_test::freshFolder("screens");
    for (const ScreenCase& c : screenCases) {
        SCOPED_TRACE(c.name);
        const fs::path shot = folder / (std::string(c.name) + ".png");
        const fs::path script = folder / (std::string(c.name) + ".txt");
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the program starts.
        std::ofstream(script) << c.script << "screenshot " << shot.string() << "\n";
        // Each case has its own store file in a freshly emptied folder, so nothing stored by one
        // case reaches the next.
        std::vector<std::string> arguments{TG_GAME_PROGRAM, "--headless", "--store", (folder / (std::string(c.name) + ".sqlite3")).string(),
                                           "--script", script.string()};
        std::stringstream extra(c.arguments);
        // Split at white space: "--scene game" becomes two arguments and "" adds none. An argument
        // containing a space cannot be given this way.
        for (std::string argument; extra >> argument;) arguments.push_back(argument);
        // Unlike a golden mismatch, this failure ends the whole test, and the folder with the
        // script stays behind.
        ASSERT_TRUE(tg_test::runCapture(arguments)) << "the program failed";
        expectMatchesGolden(loom::sdl::loadImage(shot.string()), c.name);
    }
    fs::remove_all(folder);
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the fixture needs a name other than
// ScreenTest.
class ShowcaseTest : public tg_test::OffscreenTest {};

// Every kind of node the back end draws, in one frame.
TEST_F(ShowcaseTest, EveryKindOfNodeLooksAsBefore) {
    tg_test::writePicture(assets_ / "panel.png", 30, 30, 0xFF3060C0, 8, 0xFFE0E0E0);
    tg_test::writePicture(assets_ / "photo.png", 120, 90, 0xFF80B040, 6, 0xFF204010);
    loom::sdl::setShowHotspots(true);
    auto scene = showScene();
    scene->addChild(loom::ColorLayer::create({40, 30, 60, 255}, {640, 1136}));

    auto room = loom::Sprite::create("d11living0.jpg");  // missing: a flat colour
    room->setAnchor({0, 0});
    room->setPosition(0, 190);
    // The 750-pixel placeholder becomes 640 wide and covers design y 190 to 830.
    room->setScale(640.0f / 750);
    scene->addChild(room);
    auto overlay = loom::Sprite::create("d11stoveSwitchOn.png");  // missing overlay: an outline
    overlay->setAnchor({0, 0});
    room->addChild(overlay);
    for (int i = 0; i < 5; ++i) {
        auto fire = loom::ParticleSystem::createFire(300);
        // Children are placed in the room's own units, so design distances are multiplied by 750 /
        // 640: 500 becomes about 586, which the room's scale brings back to 500. The fires stand
        // at design x 500, 440, 380, 320 and 260, 200 above the room's lower edge.
        fire->setPosition((500 - 60.0f * static_cast<float>(i)) * 750 / 640, 200 * 750.0f / 640);
        fire->setScale(0.6f);
        room->addChild(fire);
    }
    auto hotspot = loom::ControlButton::create(loom::NineSliceSprite::create("_btnTr30.png"));
    hotspot->setAnchor({0, 0});
    hotspot->setPosition(60 * 750.0f / 640, 400 * 750.0f / 640);
    hotspot->setPreferredSize({200 * 750.0f / 640, 150 * 750.0f / 640});
    hotspot->setTag(2084);
    room->addChild(hotspot, 4);

    auto photo = loom::Sprite::create("photo.png");
    photo->setPosition(520, 1000);
    photo->setColor({255, 200, 200});
    photo->setOpacity(200);
    scene->addChild(photo);
    // Set after the room and its overlay were created under the fixture's 750 × 750 rule, so that
    // the item gets a small tile.
    loom::director().textures().setPlaceholderSize([](const std::string&) { return loom::Size{90, 90}; });
    auto item = loom::Sprite::create("p_lithiumBattery.png");
    item->setPosition(380, 1000);
    scene->addChild(item);

    auto panel = loom::NineSliceSprite::create("panel.png");
    panel->setAnchor({0, 0});
    panel->setPosition(20, 20);
    panel->setContentSize({600, 150});
    scene->addChild(panel);
    auto message = loom::Label::createWithSystemFont("ガリレオ温度計のようだ", "Arial-BoldItalicMT", 30);
    message->setAnchor({0, 0});
    message->setPosition(40, 120);
    scene->addChild(message);
    auto walkthrough = loom::Label::createWithFontFile("The memo held to the fire shows the door code.", "mplus-2c-regular.ttf", 24);
    walkthrough->setFixedWidth(540);
    walkthrough->setAlignment(loom::TextAlign::center);
    walkthrough->setAnchor({0, 0});
    walkthrough->setPosition(50, 30);
    walkthrough->setColor({255, 240, 160});
    walkthrough->enableShadow({0, 0, 0, 200}, {2, -2});
    scene->addChild(walkthrough);
    auto title = loom::Label::createWithSystemFont("Tessel Grove", "Arial-BoldItalicMT", 70);
    title->setPosition(220, 1000);
    scene->addChild(title);
    auto button = loom::ImageButton::create("panel.png");
    button->setNineSlice(true);
    button->setContentSize({300, 70});
    button->setTitle("START");
    button->setTitleFontSize(40);
    button->setPosition(320, 900);
    scene->addChild(button);

    // One and a half seconds in fixed steps, independent of the clock, let the fires fill with
    // particles before the picture is taken.
    for (int frame = 0; frame < 90; ++frame) loom::director().drawFrame(1.0 / 60);
    expectMatchesGolden(render(), "showcase");
    // The switch is global and this fixture has no tear-down of its own to reset it. A mismatch
    // above returns only from the helper, so this line still runs.
    loom::sdl::setShowHotspots(false);
}

}  // namespace
