// Frames the window draws: a still screen none after its first, a moving one at the frame
// rate; and the game's clock keeps counting while the window sleeps.
#include <gtest/gtest.h>

#include "ShownInWindow.h"

namespace {

using tg_window::Screen;

class WindowFrames : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tg_window::useDisplay(display())) GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
    }
    static tg_test::VirtualDisplay& display() {
        static tg_test::VirtualDisplay shared;
        return shared;
    }
};

struct StillScreen {
    const char* name;
    Screen screen;
};

class StillWindow : public WindowFrames, public ::testing::WithParamInterface<StillScreen> {};

TEST_P(StillWindow, DrawsItsFirstFrameAndThenNothingForTwoSeconds) {
    const tg_window::Shown shown = tg_window::show(GetParam().screen, {.settle = 1, .measured = 2});
    ASSERT_TRUE(shown.ended) << "the window did not wake for the end of the stretch";
    EXPECT_GE(shown.firstFrames, 1u) << "the screen was never drawn";
    EXPECT_EQ(shown.framesDrawn, 0u);
}

INSTANTIATE_TEST_SUITE_P(TitleAndRoom, StillWindow,
                         ::testing::Values(StillScreen{"title", Screen::title}, StillScreen{"room", Screen::room}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowFrames, BurningStoveDrawsSixtyFramesASecond) {
    const tg_window::Shown shown = tg_window::show(Screen::stove, {.settle = 1, .measured = 2});
    ASSERT_TRUE(shown.ended);
    // Paced at 60; a machine busy with other work may drop some.
    EXPECT_GE(shown.framesPerSecond(), 40);
    EXPECT_LE(shown.framesPerSecond(), 62);
}

TEST_F(WindowFrames, StillRoomKeepsCountingAndSavingThePlayTime) {
    // Woken only by the whole seconds of the play time, the game still counts every one.
    const tg_window::Shown shown = tg_window::show(Screen::room, {.settle = 1, .measured = 3});
    ASSERT_TRUE(shown.ended);
    EXPECT_GE(shown.savedPlaySeconds, 4);
    EXPECT_LE(shown.savedPlaySeconds, 5);
}

}  // namespace
