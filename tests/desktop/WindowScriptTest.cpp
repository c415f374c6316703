// A script fed to a window one frame at a time: each input is followed by one frame, a wait by
// its frames, and a bad line stops the script naming its own number.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ScriptDriver.h"
#include "WindowScript.h"
#include "app/FreshStart.h"
#include "loom/Director.h"
#include "loom/Touch.h"

namespace {

class WindowScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshStart();
        loom::director().createView("test", {640, 1136});
        auto scene = loom::Scene::create();
        auto listener = loom::TouchListener::create();
        listener->onBegan = [this](const loom::Touch&) {
            ++touches;
            return true;
        };
        scene->addTouchListener(listener);
        loom::director().runWithScene(scene);
    }
    void TearDown() override { freshStart(); }

    // The frames the window is asked to draw, and what the feed said.
    int framesOf(const std::string& text) {
        std::istringstream script(text);
        WindowScript feed(driver, script, err);
        int frames = 0;
        while (feed.nextFrame()) ++frames;
        status = feed.status();
        return frames;
    }

    std::ostringstream out, err;
    ScriptDriver driver{out, err};
    int touches = 0;
    int status = -1;
};

struct FramesCase {
    const char* script;
    int frames;
};

class WindowScriptFrames : public WindowScriptTest, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(WindowScriptFrames, EachCommandIsAsManyFramesAsHeadless) {
    EXPECT_EQ(framesOf(GetParam().script), GetParam().frames) << GetParam().script;
    EXPECT_EQ(status, 0) << err.str();
}

// clang-format off: a table laid out by hand
INSTANTIATE_TEST_SUITE_P(Commands, WindowScriptFrames, ::testing::Values(
    FramesCase{"tap 320 500\n", 1},
    FramesCase{"down 10 10\nmove 20 20\nup 30 30\n", 3},
    FramesCase{"tap 1 1\ntap 2 2\n", 2},
    FramesCase{"wait 0.5\n", 30},
    FramesCase{"frames 4\n", 4},
    FramesCase{"# a comment\n\ndump\n", 0},
    FramesCase{"tap 1 1\nquit\ntap 2 2\n", 1}));
// clang-format on

TEST_F(WindowScriptTest, ATapIsATouchOfTheScene) {
    framesOf("tap 320 500\nframes 1\ntap 320 500\n");
    EXPECT_EQ(touches, 2);
}

TEST_F(WindowScriptTest, ABadLineStopsTheScriptNamingItsNumber) {
    EXPECT_EQ(framesOf("tap 1 1\n\n# three\nwait soon\ntap 2 2\n"), 1);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find("error: line 4: "), std::string::npos) << err.str();
}

}  // namespace
