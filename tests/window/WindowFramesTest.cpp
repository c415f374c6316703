// Frames the window draws: a still screen none after its first, one for each change of the
// window itself, a moving screen at the frame rate; and while the window sleeps the game's
// clock keeps counting and a click still starts its delays on time.
#include <gtest/gtest.h>

#include "ShownInWindow.h"
#include "app/FreshStart.h"
#include "loom/Touch.h"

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

struct WindowChange {
    const char* name;
    SDL_Event event;
};

class StillTitleChanged : public WindowFrames, public ::testing::WithParamInterface<WindowChange> {
protected:
    void TearDown() override { loom::sdl::resetShowHotspots(); }
};

TEST_P(StillTitleChanged, DrawsOneFrameAndIsStillAgain) {
    // Given in the middle of the measured stretch.
    const tg_window::Shown shown = tg_window::show(Screen::title, {.settle = 1, .measured = 2}, {{2.0, GetParam().event}});
    ASSERT_TRUE(shown.ended);
    EXPECT_EQ(shown.framesDrawn, 1u) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Window, StillTitleChanged,
                         ::testing::Values(WindowChange{"outlines", tg_window::keyDown(SDLK_h)},
                                           WindowChange{"uncovered", tg_window::windowEvent(SDL_WINDOWEVENT_EXPOSED)},
                                           WindowChange{"resized", tg_window::windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowFrames, BurningStoveDrawsEveryFrameItStepsAtMostSixtyASecond) {
    const tg_window::Shown shown = tg_window::show(Screen::stove, {.settle = 1, .measured = 2});
    ASSERT_TRUE(shown.ended);
    // How many frames a second a busy machine (or a sanitizer build) manages is the
    // benchmark's to say; what the loop decides is that no frame of the fire goes undrawn.
    EXPECT_GT(shown.framesStepped, 0u);
    EXPECT_EQ(shown.framesDrawn, shown.framesStepped);
    EXPECT_LE(shown.framesPerSecond(), 62);
}

TEST_F(WindowFrames, StillRoomKeepsCountingAndSavingThePlayTime) {
    // Woken only by the whole seconds of the play time, the game still counts every one.
    const tg_window::Shown shown = tg_window::show(Screen::room, {.settle = 1, .measured = 3});
    ASSERT_TRUE(shown.ended);
    EXPECT_GE(shown.savedPlaySeconds, 4);
    EXPECT_LE(shown.savedPlaySeconds, 5);
}

TEST_F(WindowFrames, ADelayStartedByAClickOnASleepingWindowLastsItsWholeTimeFromTheClick) {
    using Clock = std::chrono::steady_clock;
    loom::Director& director = loom::director();
    freshStart();
    ASSERT_TRUE(loom::sdl::installBackends(false));
    director.createView("frames", {640, 1136});
    director.setDesignResolution({640, 1136}, loom::ResolutionPolicy::showAll);
    auto scene = loom::Scene::create();
    Clock::time_point clicked, delayed;
    auto listener = loom::TouchListener::create();
    listener->onBegan = [&](const loom::Touch&) {
        clicked = Clock::now();
        scene->runAction(loom::sequence(loom::delay(0.5), loom::callback([&] {
                                            delayed = Clock::now();
                                            tg_window::closeWindow();
                                        })));
        return true;
    };
    scene->addTouchListener(listener);
    director.runWithScene(scene);
    // The window has slept for a while when the click comes, late in one of its sleeps.
    tg_window::runWindowUntilClosed(30, {{1.75, tg_window::leftButton(true, 320, 500)}, {1.8, tg_window::leftButton(false, 320, 500)}});
    freshStart();
    ASSERT_NE(clicked, Clock::time_point{}) << "the click did not reach the scene";
    ASSERT_NE(delayed, Clock::time_point{}) << "the window did not wake for the end of the delay";
    const double waited = std::chrono::duration<double>(delayed - clicked).count();
    // Had the time slept been stepped after the click, the delay would have ended (nearly) at once.
    EXPECT_GE(waited, 0.45);
    EXPECT_LT(waited, 5.0);
}

}  // namespace
