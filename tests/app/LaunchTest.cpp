/*
 * Launches the application for different platforms and frames and checks what it leaves in the
 * director and in appLaunch(). That covers the view and its design resolution, the search paths,
 * the screen metrics, the first scene, and how the saved game is stepped and synced. Those objects
 * are shared by the whole process, so the fixture resets them around each test, and tests that
 * launch in a loop reset them again for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/AppLaunch.h"
#include "app/FreshStart.h"
#include "loom/Director.h"
#include "state/Globals.h"

namespace {

using loom::Platform;
using loom::ResolutionPolicy;
using loom::Size;

// Resets before the test, in case something else left state behind, and after it, so that nothing
// is left for the tests that follow.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshStart();
    }
    void TearDown() override { freshStart(); }

    // The delegate is gone when this returns, so tests read the outcome from the shared objects. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    static void launch(Platform platform, Size frame) {
        loom::director().device().platform = platform;
        AppDelegate application({.frameSize = frame});
        ASSERT_TRUE(application.didFinishLaunching());
    }
};

// With setsDesign false no rule applies: design is then the frame's own size, and policy is not
// compared.
struct ResolutionCase {
    const char* what;
    Platform platform;
    Size frame;
    bool setsDesign;
    Size design;
    ResolutionPolicy policy;
    Size visible;
};

TEST_F(LaunchTest, DesignResolutionByPlatformAndFrame) {
    // The expected visible sizes follow from the policy. With noBorder the larger of the two
    // ratios is the scale: a 640 by 1135 frame over a 640 by 960 design gives 1 and about 1.182,
    // so about 541.3 units of the width stay visible. With showAll the smaller ratio is the scale
    // and the whole design fits: 1536 by 2048 over 640 by 1136 gives 2.4 and about 1.803.
    const ResolutionCase cases[] = {
        {.what = "android phone", .platform = Platform::android, .frame = {1080, 1920}, .setsDesign = true, .design = {640, 1136}, .policy = ResolutionPolicy::showAll, .visible = {640, 1136}},
        {.what = "android 3:4 tablet is letterboxed", .platform = Platform::android, .frame = {1536, 2048}, .setsDesign = true, .design = {640, 1136}, .policy = ResolutionPolicy::showAll, .visible = {640, 1136}},
        {.what = "iphone exactly 1136 high", .platform = Platform::iphone, .frame = {640, 1136}, .setsDesign = true, .design = {640, 1136}, .policy = ResolutionPolicy::noBorder, .visible = {640, 1136}},
        {.what = "iphone 1135 high", .platform = Platform::iphone, .frame = {640, 1135}, .setsDesign = true, .design = {640, 960}, .policy = ResolutionPolicy::noBorder, .visible = {640.0f * 960 / 1135, 960}},  // sides cropped
        {.what = "iphone 4", .platform = Platform::iphone, .frame = {640, 960}, .setsDesign = true, .design = {640, 960}, .policy = ResolutionPolicy::noBorder, .visible = {640, 960}},
        {.what = "ipad", .platform = Platform::ipad, .frame = {1536, 2048}, .setsDesign = true, .design = {640, 960}, .policy = ResolutionPolicy::showAll, .visible = {640, 960}},
        {.what = "desktop keeps the frame", .platform = Platform::other, .frame = {640, 1136}, .setsDesign = false, .design = {640, 1136}, .policy = ResolutionPolicy::showAll, .visible = {640, 1136}},
        {.what = "desktop short frame", .platform = Platform::other, .frame = {640, 960}, .setsDesign = false, .design = {640, 960}, .policy = ResolutionPolicy::showAll, .visible = {640, 960}},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule is first asked directly, then seen through a real launch, so a failure tells a
        // wrong rule from one that was not applied.
        const auto rule = designResolutionFor(c.platform, c.frame);
        ASSERT_EQ(rule.has_value(), c.setsDesign);
        if (rule) {
            EXPECT_EQ(rule->design, c.design);
            EXPECT_EQ(rule->policy, c.policy);
        }
        // A launch keeps a view that already exists, so without this reset the second case would
        // run in the first one's frame.
        freshStart();
        launch(c.platform, c.frame);
        const loom::View& view = loom::director().view();
        EXPECT_EQ(view.frameSize, c.frame);
        EXPECT_EQ(view.designSize.has_value(), c.setsDesign);
        EXPECT_EQ(loom::director().designSize(), c.design);
        if (c.setsDesign) {
            EXPECT_EQ(view.policy, c.policy);
        }
        EXPECT_FLOAT_EQ(loom::director().visibleSize().width, c.visible.width);
        EXPECT_FLOAT_EQ(loom::director().visibleSize().height, c.visible.height);
    }
}

TEST_F(LaunchTest, ConfiguresTheEngineAndRunsAFirstScene) {
    // Both settings start at values other than the expected ones, so the checks below pass only if
    // the launch changes them.
    loom::director().setShowStats(true);
    loom::director().setFrameInterval(1.0 / 30);
    launch(Platform::other, {640, 1136});
    loom::Director& director = loom::director();
    ASSERT_TRUE(director.hasView());
    EXPECT_EQ(director.view().name, "Quillmere");
    EXPECT_FALSE(director.showStats());
    EXPECT_DOUBLE_EQ(director.frameInterval(), 1.0 / 60);
    director.drawFrame(1.0 / 60);
    ASSERT_NE(director.runningScene(), nullptr);
    EXPECT_EQ(director.runningScene()->name(), "load");
    EXPECT_EQ(director.transition(), std::nullopt);
}

TEST_F(LaunchTest, KeepsAViewThatAlreadyExists) {
    loom::director().createView("host window", {750, 1334});
    // The two frames lead to different designs, which shows the one used: an iphone 1334 high gets
    // 640 by 1136, one 960 high gets 640 by 960.
    launch(Platform::iphone, {640, 960});
    EXPECT_EQ(loom::director().view().name, "host window");
    // The table reads the existing view's frame, not the launch's own default.
    EXPECT_EQ(loom::director().designSize(), (Size{640, 1136}));
}

TEST_F(LaunchTest, AppendsTheSearchPathsInOrderBehindExistingOnes) {
    // A path present beforehand tells appending from replacing. Comparing the whole list then
    // catches a missing, extra or moved folder alike.
    loom::director().files().addSearchPath("already/there");
    launch(Platform::other, {640, 1136});
    // clang-format off: a table laid out by hand
    const std::vector<std::string> expected{
        "already/there", "room/main",      "room/d0",      "room/d1",      "room/d3",      "room/d5", "room/d6",
        "roomParts/item", "roomParts/p0",  "roomParts/p1", "roomParts/p3", "roomParts/p5", "roomParts/p6",
        "UI",             "Sound",         "Item",         "TwitterSend",  "SelfAd",       "res",     "fonts",
    };
    // clang-format on
    EXPECT_EQ(loom::director().files().searchPaths(), expected);
}

TEST_F(LaunchTest, TallScreenMetrics) {
    struct Case {
        Platform platform;
        Size frame;
        Size winSize;
        int header;
    };
    // The last two rows pin the limit: a height of 960 has no header, 961 has one of 100. The
    // first shows that the design's size counts, not the frame's 1536 by 2048.
    const Case cases[] = {
        {.platform = Platform::android, .frame = {1536, 2048}, .winSize = {640, 1136}, .header = 100},
        {.platform = Platform::iphone, .frame = {640, 960}, .winSize = {640, 960}, .header = 0},
        {.platform = Platform::other, .frame = {640, 961}, .winSize = {640, 961}, .header = 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.height);
        freshStart();
        launch(c.platform, c.frame);
        EXPECT_EQ(appLaunch()->winSize, c.winSize);
        EXPECT_EQ(appLaunch()->headerAdheight, c.header);
    }
}

TEST_F(LaunchTest, BackgroundOnlyStopsTheFrameLoop) {
    loom::director().device().platform = Platform::android;
    AppDelegate application;
    application.didFinishLaunching();
    loom::director().drawFrame(1.0 / 60);
    const auto scene = loom::director().runningScene();
    // Collects the names only, in the order the store gives them. A changed value would go
    // unnoticed, an added or lost key would not.
    const auto keys = [] {
        std::vector<std::string> names;
        loom::director().settings().forEach([&](const std::string& key, const loom::StoredValue&) { names.push_back(key); });
        return names;
    };
    const auto before = keys();

    application.didEnterBackground();
    EXPECT_FALSE(loom::director().animating());
    application.willEnterForeground();
    EXPECT_TRUE(loom::director().animating());
    loom::director().drawFrame(1.0 / 60);
    // Compares the scene objects themselves, so a scene rebuilt under the same name would fail.
    EXPECT_EQ(loom::director().runningScene(), scene);
    EXPECT_EQ(keys(), before);
}

// A store in memory that counts the steps that end and its syncs.
class CountingStore : public loom::MemorySettingsStore {
public:
    void beginStep() override { ++depth; }
    // Only the end of the outermost step counts: begin, begin, end, end takes depth to 2 and back
    // to 0 and adds one to steps. An end without a begin is ignored, so depth never goes below
    // zero.
    void endStep() override {
        if (depth == 0) return;
        if (--depth == 0) ++steps;
    }
    void sync() override { ++syncs; }
    int depth = 0, steps = 0, syncs = 0;
};

TEST_F(LaunchTest, TheLaunchIsOneStoreStepAndGoingToTheBackgroundSyncsTheSavedGame) {
    for (const FirstScene first : {FirstScene::standard, FirstScene::game}) {
        SCOPED_TRACE(first == FirstScene::game ? "game" : "standard");
        freshStart();
        auto owned = std::make_unique<CountingStore>();
        // Taken before the pointer is moved away. The move hands over ownership but leaves the
        // object where it is, so the counters can be read while the director holds the store.
        CountingStore& store = *owned;
        loom::director().setSettings(std::move(owned));
        AppDelegate application({.frameSize = {640, 1136}, .firstScene = first});
        application.didFinishLaunching();
        // Exactly one step has ended and none is open, so the launch's writes are not split over
        // several steps. The sync waits for the background.
        EXPECT_EQ(store.steps, 1);
        EXPECT_EQ(store.depth, 0);
        EXPECT_EQ(store.syncs, 0);
        application.didEnterBackground();
        EXPECT_EQ(store.syncs, 1);
    }
}

// The thirty frames drawn below add up to half a second of game time.
TEST_F(LaunchTest, StartsInTheGameSceneWhenAsked) {
    loom::director().device().platform = Platform::ipad;
    AppDelegate application({.frameSize = {1536, 2048}, .firstScene = FirstScene::game});
    ASSERT_TRUE(application.didFinishLaunching());
    // Long past the loading scene's hand-over to the title, which must not fire.
    for (int frame = 0; frame < 30; ++frame) loom::director().drawFrame(1.0 / 60);
    ASSERT_NE(loom::director().runningScene(), nullptr);
    EXPECT_EQ(loom::director().runningScene()->name(), "game");
    // Measured before the game scene was built, as the loading scene would have.
    EXPECT_EQ(appLaunch()->winSize, (Size{640, 960}));
    // Zero is also the value before any launch, so the size above is what shows that the screen
    // was measured.
    EXPECT_EQ(appLaunch()->headerAdheight, 0);
}

// Needs no launch: the attributes come from a delegate that has only been constructed.
TEST_F(LaunchTest, AsksForTheGraphicsContext) {
    const auto attributes = AppDelegate().contextAttributes();
    EXPECT_EQ(attributes.red, 8);
    EXPECT_EQ(attributes.green, 8);
    EXPECT_EQ(attributes.blue, 8);
    EXPECT_EQ(attributes.alpha, 8);
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);
}

}  // namespace
