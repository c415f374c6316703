/*
 * Drives the director frame by frame and checks scene swaps, fades, stopping, the renderer, reset,
 * the settings store's steps and the mapping from frame to design area. The fixture runs a
 * recording scene, and scenes and stores append short texts to event lists that are compared in
 * sequence, so order counts as much as content. Frames last 1/60 s, so a frame number stands for a
 * time: 30 is half a second. The resolution cases need no scene and start from their own reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "loom/Touch.h"

namespace {

using loom::Ref;
using loom::Scene;

// A scene that records its entry and exit and counts the touches it claims.
class ProbeScene : public Scene {
public:
    // The events pointer must be set before the scene runs, because onEnter writes through it. The
    // scene doesn't own the vector, which has to outlive it.
    static Ref<ProbeScene> create(std::vector<std::string>* events, std::string name) {
        auto scene = loom::makeNode<ProbeScene>();
        scene->events_ = events;
        scene->setName(std::move(name));
        auto listener = loom::TouchListener::create();
        listener->swallow = true;
        // A raw pointer, because the scene holds the listener: a counted reference here would
        // close a ring and keep the scene alive after it is replaced.
        listener->onBegan = [raw = scene.get()](const loom::Touch&) {
            ++raw->touches;
            return true;
        };
        scene->addTouchListener(listener);
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        events_->push_back("enter " + name());
    }
    void onExit() override {
        events_->push_back("exit " + name());
        Scene::onExit();
    }
    int touches = 0;

private:
    std::vector<std::string>* events_ = nullptr;
};

class DirectorTest : public EngineTest {
protected:
    // Doesn't call the base SetUp, so the inherited scene stays unset and first is the only scene
    // running.
    void SetUp() override {
        loom::director().reset();
        first = ProbeScene::create(&events, "first");
        loom::director().runWithScene(first);
    }
    std::vector<std::string> events;
    Ref<ProbeScene> first;
};

TEST_F(DirectorTest, ReplaceSceneWaitsForTheNextFrame) {
    EXPECT_EQ(events, (std::vector<std::string>{"enter first"}));  // runWithScene is immediate
    auto second = ProbeScene::create(&events, "second");
    // Asked for from inside a touch handler: the old scene finishes the dispatch.
    first->touchListeners()[0]->onBegan = [&](const loom::Touch&) {
        loom::director().replaceScene(second);
        EXPECT_EQ(loom::director().runningScene(), first);
        return true;
    };
    loom::director().touchBegan({1, 1});
    loom::director().touchEnded({1, 1});
    EXPECT_EQ(loom::director().runningScene(), first);
    // Between request and swap the two answers differ: runningScene() is the old scene,
    // currentScene() the one to come.
    EXPECT_EQ(loom::director().currentScene(), second);

    // With the test's own reference dropped, the weak one shows that the director lets go of the
    // old scene at the swap.
    loom::WeakRef<loom::Node> released = first;
    first.reset();
    runFrames(1);
    EXPECT_EQ(loom::director().runningScene(), second);
    EXPECT_EQ(events, (std::vector<std::string>{"enter first", "exit first", "enter second"}));
    EXPECT_TRUE(released.expired());
}

TEST_F(DirectorTest, FadeSwapsHalfWayAndBlocksTouchesThroughout) {
    auto second = ProbeScene::create(&events, "second");
    loom::director().replaceSceneWithFade(second, 1.0, loom::colors::white);
    EXPECT_EQ(loom::director().currentScene(), second);
    loom::director().touchBegan({1, 1});  // requested: touches already ignored
    EXPECT_EQ(first->touches, 0);

    std::vector<int> alphas;
    int swapFrame = 0, endFrame = 0;
    // Ten frames more than the fade needs, so its end is seen. Counting starts at 1, which lets 0
    // mean not seen yet.
    for (int frameNumber = 1; frameNumber <= 70; ++frameNumber) {
        runFrames(1);
        const auto& transition = loom::director().transition();
        if (!swapFrame && loom::director().runningScene() == second) swapFrame = frameNumber;
        if (!transition) {
            if (!endFrame) endFrame = frameNumber;
            continue;
        }
        EXPECT_EQ(transition->color, loom::colors::white);
        EXPECT_EQ(loom::director().currentScene(), second);
        alphas.push_back(transition->overlayAlpha());
        loom::director().touchBegan({1, 1}, frameNumber);
        loom::director().touchEnded({1, 1}, frameNumber);
    }
    EXPECT_EQ(swapFrame, 30);  // 0.5 s
    EXPECT_EQ(endFrame, 60);   // 1.0 s
    // Frame 60 has no transition, which leaves 59 values, and alphas[i] belongs to frame i + 1.
    // The overlay rises over 30 frames and falls over 30: frame 15 gives 255 / 2, about 128, and
    // frame 59 gives 255 / 30, about 8.5.
    ASSERT_EQ(alphas.size(), 59u);
    EXPECT_NEAR(alphas[14], 128, 1);  // a quarter through
    EXPECT_EQ(alphas[29], 255);       // peak at the swap, frame 30
    EXPECT_LT(alphas[58], 10);
    EXPECT_EQ(first->touches, 0);
    EXPECT_EQ(second->touches, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"enter first", "exit first", "enter second"}));

    loom::director().touchBegan({1, 1});
    EXPECT_EQ(second->touches, 1);
}

TEST_F(DirectorTest, OutgoingSceneKeepsRunningUntilTheSwap) {
    int ticks = 0;
    // A round takes 0.1 s, or 6 frames, so 59 frames hold 9 rounds. The tenth would fall in frame
    // 60, which is the swap of a 2 s fade.
    first->runAction(loom::repeatForever(loom::sequence(loom::delay(0.1), loom::callback([&] { ++ticks; }))));
    loom::director().replaceSceneWithFade(ProbeScene::create(&events, "second"), 2.0);
    runFrames(59);
    EXPECT_EQ(ticks, 9);
    runFrames(1);  // the swap comes first in its frame: the old scene's actions stop with it
    runFrames(60);
    EXPECT_EQ(ticks, 9);
}

TEST_F(DirectorTest, StoppedAnimationDrawsNothing) {
    int ticks = 0;
    // A delay of 0 makes the sequence run once a frame, so ticks count frames. The 5 frames while
    // stopped aren't made up later: the total is 5, not 10.
    first->runAction(loom::repeatForever(loom::sequence(loom::delay(0), loom::callback([&] { ++ticks; }))));
    loom::director().stopAnimation();
    runFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(loom::director().frameCount(), 0u);
    EXPECT_EQ(loom::director().time(), 0);
    loom::director().startAnimation();
    runFrames(5);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(loom::director().frameCount(), 5u);
    EXPECT_NEAR(loom::director().time(), 5 * frame, 1e-12);
}

TEST_F(DirectorTest, RendererRunsAfterEachFrame) {
    std::vector<std::uint64_t> frames;
    // The count has already gone up when the renderer runs, so the first frame reads 1. The
    // renderer writes to a local vector, so it is removed before the test ends.
    loom::director().setRenderer([&](loom::Director& director) { frames.push_back(director.frameCount()); });
    runFrames(2);
    loom::director().setRenderer({});
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(DirectorTest, ResetKeepsNothingAlive) {
    loom::WeakRef<loom::Node> scene = first;
    auto child = loom::Node::create();
    first->addChild(child);
    // The call-back holds child and child holds the action, a ring that only ending or dropping
    // the action can break. The 5 s delay can't run out in 3 frames, so reset() has to break it.
    child->runAction(loom::sequence(loom::delay(5), loom::callback([child] { child->setVisible(false); })));
    loom::WeakRef<loom::Node> watched = child;
    child.reset();
    first.reset();
    loom::director().files().addSearchPath("UI");
    loom::director().sound().play("a.mp3");
    loom::director().settings().setInt("k", 1);
    loom::director().textures().get("x.png");
    runFrames(3);
    loom::director().reset();
    EXPECT_TRUE(scene.expired());
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(loom::director().runningScene(), nullptr);
    EXPECT_TRUE(loom::director().files().searchPaths().empty());
    EXPECT_TRUE(loom::director().sound().history().empty());
    EXPECT_EQ(loom::director().settings().getInt("k"), 0);
    EXPECT_EQ(loom::director().textures().size(), 0u);
    EXPECT_EQ(loom::director().frameCount(), 0u);
    EXPECT_FALSE(loom::director().hasView());
}

// A store that notes where each write falls (inside or outside a step), each step's end
// and each sync.
class StepLog : public loom::MemorySettingsStore {
public:
    void beginStep() override { ++depth; }
    void endStep() override {
        // An end with no step open is ignored, so depth can't go below 0.
        if (depth == 0) return;
        if (--depth == 0) events.push_back("end");
    }
    void setInt(std::string_view key, int value) override {
        events.push_back(std::string(key) + (depth > 0 ? " in a step" : " outside a step"));
        MemorySettingsStore::setInt(key, value);
    }
    void sync() override { events.push_back("sync at frame " + std::to_string(loom::director().frameCount())); }
    int depth = 0;
    std::vector<std::string> events;
};

TEST_F(DirectorTest, EveryFrameAndEveryDeliveredTouchPhaseIsOneStoreStep) {
    auto owned = std::make_unique<StepLog>();
    StepLog& log = *owned;
    loom::director().setSettings(std::move(owned));
    auto& listener = *first->touchListeners()[0];
    // Two writes in one handler must share a step, hence a single end after them.
    listener.onBegan = [](const loom::Touch&) {
        loom::director().settings().setInt("began", 1);
        loom::director().settings().setInt("gate", 1);
        return true;
    };
    listener.onMoved = [](const loom::Touch&) { loom::director().settings().setInt("moved", 1); };
    listener.onEnded = [](const loom::Touch&) { loom::director().settings().setInt("ended", 1); };
    first->runAction(loom::callback([] { loom::director().settings().setInt("timed", 1); }));

    loom::director().touchBegan({1, 1});
    loom::director().touchMoved({2, 2});
    loom::director().touchEnded({2, 2});
    runFrames(1);
    // Outside a frame or touch no step is open, so this write stands by itself and no end follows.
    loom::director().settings().setInt("loose", 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"began in a step", "gate in a step", "end", "moved in a step", "end",
                                                    "ended in a step", "end", "timed in a step", "end",
                                                    "loose outside a step"}));
    EXPECT_EQ(log.depth, 0);
}

struct ThrowingCase {
    const char* label;
    // Gives the scene a call-back that writes, then throws: a timed one, or a touch handler.
    void (*arm)(loom::Node& scene);
    bool byTouch;
};

class DirectorStepOnThrow : public DirectorTest, public ::testing::WithParamInterface<ThrowingCase> {};

// The exception must reach the caller, and the step must be closed on the way out: a step left
// open would take in later writes that don't belong to it.
TEST_P(DirectorStepOnThrow, ACallBackThatThrowsStillEndsTheStoreStep) {
    auto owned = std::make_unique<StepLog>();
    StepLog& log = *owned;
    loom::director().setSettings(std::move(owned));
    GetParam().arm(*first);
    if (GetParam().byTouch)
        EXPECT_THROW(loom::director().touchBegan({1, 1}), std::runtime_error);
    else
        EXPECT_THROW(runFrames(1), std::runtime_error);
    EXPECT_EQ(log.depth, 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"before in a step", "end"}));
}

void throwAfterAWrite() {
    loom::director().settings().setInt("before", 1);
    throw std::runtime_error("a call-back failed");
}

INSTANTIATE_TEST_SUITE_P(
    Deliveries, DirectorStepOnThrow,
    ::testing::Values(
        ThrowingCase{"aFrame", [](loom::Node& scene) { scene.runAction(loom::callback(throwAfterAWrite)); }, false},
        ThrowingCase{"aTouchPhase",
                     [](loom::Node& scene) {
                         scene.touchListeners()[0]->onBegan = [](const loom::Touch&) -> bool {
                             throwAfterAWrite();
                             return true;
                         };
                     },
                     true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DirectorTest, SavedStepsAreSyncedAtLeastEverySixtySecondsOfPlay) {
    auto owned = std::make_unique<StepLog>();
    StepLog& log = *owned;
    loom::director().setSettings(std::move(owned));
    runFrames(3 * 3600 + 30);  // three minutes and a half second at 60 frames a second
    // Each frame also logs an end, so only the syncs are picked out. 3600 frames are 60 s, and the
    // test itself writes no setting, so passing time alone brings them on.
    std::vector<std::string> syncs;
    for (const std::string& event : log.events)
        if (event.starts_with("sync")) syncs.push_back(event);
    EXPECT_EQ(syncs, (std::vector<std::string>{"sync at frame 3600", "sync at frame 7200", "sync at frame 10800"}));
}

TEST_F(DirectorTest, ResetFromInsideAFrameIsSafe) {
    int later = 0;
    first->runAction(loom::callback([] { loom::director().reset(); }));
    first->runAction(loom::callback([&] { ++later; }));
    // Drops the test's reference, so the reset inside the first call-back may free the scene while
    // its actions are being stepped. The second action mustn't run, and the second frame has no
    // scene at all.
    first.reset();
    runFrames(2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(loom::director().runningScene(), nullptr);
}

// Without a design size the frame size serves as the design size. origin is the lower left corner
// of the visible area, in design units with y growing upward.
struct ResolutionCase {
    const char* label;
    loom::Size frame;
    std::optional<loom::Size> design;
    loom::ResolutionPolicy policy;
    loom::Size visible;
    loom::Vec2 origin;
    loom::Vec2 frameTopLeftInDesign;
};

class Resolution : public ::testing::TestWithParam<ResolutionCase> {
protected:
    void TearDown() override { loom::director().reset(); }
};

// showAll takes the smaller scale and noBorder the larger. A 1536 x 2048 frame with a 640 x 1136
// design scales by 2048 / 1136, about 1.803, so the frame is about 852 units wide and 106 are left
// over on each side.
TEST_P(Resolution, VisibleAreaAndFrameMapping) {
    const ResolutionCase& c = GetParam();
    loom::director().reset();
    loom::director().createView("test", c.frame);
    if (c.design) loom::director().setDesignResolution(*c.design, c.policy);
    EXPECT_EQ(loom::director().designSize(), c.design.value_or(c.frame));
    const loom::Size visible = loom::director().visibleSize();
    EXPECT_NEAR(visible.width, c.visible.width, 1e-3);
    EXPECT_NEAR(visible.height, c.visible.height, 1e-3);
    const loom::Vec2 origin = loom::director().visibleOrigin();
    EXPECT_NEAR(origin.x, c.origin.x, 1e-3);
    EXPECT_NEAR(origin.y, c.origin.y, 1e-3);
    // The frame's y runs down and the design's up, so the top left corner has the largest y. With
    // a 960 x 960 frame and noBorder the scale is 1.5: 640 of the design's 960 units are visible
    // in height, from 160 to 800.
    const loom::Vec2 topLeft = loom::director().frameToDesign({0, 0});
    EXPECT_NEAR(topLeft.x, c.frameTopLeftInDesign.x, 1e-3);
    EXPECT_NEAR(topLeft.y, c.frameTopLeftInDesign.y, 1e-3);
}

using loom::ResolutionPolicy;
// clang-format off: a table laid out by hand
INSTANTIATE_TEST_SUITE_P(
    Policies, Resolution,
    ::testing::Values(
        ResolutionCase{"noDesign", {750, 1334}, std::nullopt, ResolutionPolicy::showAll, {750, 1334}, {0, 0}, {0, 1334}},
        ResolutionCase{"showAllExact", {1280, 2272}, loom::Size{640, 1136}, ResolutionPolicy::showAll, {640, 1136}, {0, 0}, {0, 1136}},
        // A 3:4 tablet: bars left and right, the frame's corner lies outside the design area.
        ResolutionCase{"showAllTablet", {1536, 2048}, loom::Size{640, 1136}, ResolutionPolicy::showAll, {640, 1136}, {0, 0},
                       {-106, 1136}},
        // A tall frame with the short design: filled by height, the sides cropped.
        ResolutionCase{"noBorderTall", {640, 1136}, loom::Size{640, 960}, ResolutionPolicy::noBorder, {540.8451f, 960},
                       {49.5775f, 0}, {49.5775f, 960}},
        ResolutionCase{"noBorderWide", {960, 960}, loom::Size{640, 960}, ResolutionPolicy::noBorder, {640, 640}, {0, 160},
                       {0, 800}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
