/*
 * Runs actions on nodes of a test scene, steps the frames by hand and checks in which frame, in
 * what order and with what values the actions take effect. Frames last 1/60 s unless a test passes
 * a length, so the expected numbers follow from frame count times frame length. Most tests start
 * actions first and then run frames; two parameterised suites measure the frame a step fires in
 * through frameWhen. Others remove or stop nodes in mid-action to check what must no longer run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "loom/Action.h"
#include "loom/Sprite.h"
#include "loom/Touch.h"

namespace {

using loom::Node;
using loom::Ref;

class ActionTest : public EngineTest {
protected:
    Ref<Node> addNode() {
        auto node = Node::create();
        scene->addChild(node);
        return node;
    }
    // Runs frames until `fired` becomes true; the frame number it fired in, or 0.
    static int frameWhen(const bool& fired, int limit) {
        // Counts from 1, so that 0 can mean it never fired. The flag is taken by reference, as the
        // callback sets it while runFrames is at work.
        for (int frameNumber = 1; frameNumber <= limit; ++frameNumber) {
            runFrames(1);
            if (fired) return frameNumber;
        }
        return 0;
    }
};

// The expected frame is the first n with n / 60 >= seconds, but at least 1: 0.11 s is 6.6 frames
// and fires in frame 7, while 0.1 s is exactly 6. The exact cases would slip by a frame if
// rounding in the summed frame times made them fall short.
struct DelayCase {
    double seconds;
    int expectedFrame;
};

class DelayTiming : public ActionTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTiming, FiresInTheFirstFrameAtWhichTheTimeHasPassed) {
    bool fired = false;
    addNode()->runAction(loom::sequence(loom::delay(GetParam().seconds), loom::callback([&] { fired = true; })));
    EXPECT_EQ(frameWhen(fired, 200), GetParam().expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(At60Fps, DelayTiming,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{0.1, 6}, DelayCase{0.2, 12}, DelayCase{0.5, 30},
                                           DelayCase{1.0, 60}, DelayCase{2.0, 120}, DelayCase{0.11, 7}));

TEST_F(ActionTest, StepsDueInTheSameFrameRunInTheOrderTheyWereScheduled) {
    std::vector<std::string> calls;
    auto first = addNode(), second = addNode();
    // Started in this order on different nodes, both due at 0.1 s.
    second->runAction(loom::sequence(loom::delay(0.05), loom::delay(0.05), loom::callback([&] { calls.push_back("a"); })));
    // This node was created first but its step must run second, and "a" arrives through two delays
    // of 0.05 s, so neither the order of the nodes nor the number of steps may decide.
    first->runAction(loom::sequence(loom::delay(0.1), loom::callback([&] { calls.push_back("b"); })));
    second->runAction(loom::sequence(loom::delay(0.1), loom::callback([&] { calls.push_back("c"); })));
    // Five frames make 0.083 s, just short of the 0.1 s; the sixth reaches it.
    runFrames(5);
    EXPECT_TRUE(calls.empty());
    runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    auto node = addNode();
    // 0.25 s frames: the move starts 0.05 s into the second frame.
    node->runAction(loom::sequence(loom::delay(0.3), loom::moveTo(1.0, {100, 0})));
    runFrames(1, 0.25);
    EXPECT_EQ(node->position().x, 0);
    runFrames(1, 0.25);
    // 0.5 s have passed and the delay took 0.3, so the move has had 0.2 of its 1 s: 20 of 100.
    EXPECT_NEAR(node->position().x, 20, 1e-3);
    // Brings the total to 1.5 s, past the end of the move at 1.3; the position must stop at the
    // target, not overshoot to 120.
    runFrames(4, 0.25);
    EXPECT_EQ(node->position().x, 100);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, InstantActionsTakeNoTime) {
    auto node = addNode();
    int calls = 0;
    node->runAction(loom::sequence(loom::place({5, 6}), loom::hide(), loom::callback([&] { ++calls; }), loom::show(),
                                   loom::fadeTo(0, 10), loom::moveTo(0.1, {15, 6})));
    // Half of the 0.1 s move, from the x of 5 that place set towards 15. Had an instant step used
    // up the frame, x would still be 5.
    runFrames(1, 0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(node->visible());
    EXPECT_EQ(node->opacity(), 10);
    EXPECT_NEAR(node->position().x, 10, 1e-3);  // the whole frame went to the move
}

// Where a step is scheduled from: before the first frame by a touch, or during it by a
// timed call-back or by a node's update.
enum class ScheduledFrom {
    touch,
    callback,
    update
};

struct ScheduledCase {
    const char* label;
    ScheduledFrom from;
    double delay;
    int expectedFrame;  // the frame the step runs in
};

// A node that schedules the step on its first update.
class SchedulingOnUpdate : public Node {
public:
    std::function<void()> schedule;
    void update(float /*dt*/) override {
        // Empties the member before calling, so later updates do nothing, and the local keeps the
        // function alive while it runs.
        if (auto once = std::exchange(schedule, nullptr)) once();
    }
};

class ScheduledStep : public ActionTest, public ::testing::WithParamInterface<ScheduledCase> {};

TEST_P(ScheduledStep, RunsInTheFrameItIsDueCountedFromWhenItWasScheduled) {
    const ScheduledCase& given = GetParam();
    bool fired = false;
    auto node = addNode();
    // Captures locals by reference, which works because frameWhen runs the frames before this test
    // body returns.
    const auto schedule = [&] {
        node->runAction(loom::sequence(loom::delay(given.delay), loom::callback([&] { fired = true; })));
    };
    auto updating = std::make_shared<SchedulingOnUpdate>();
    scene->addChild(updating);
    switch (given.from) {
        case ScheduledFrom::touch: {
            auto listener = loom::TouchListener::create();
            listener->onBegan = [&](const loom::Touch&) {
                schedule();
                return true;
            };
            node->addTouchListener(listener);
            // The tap comes before frame 1, so a delay of 0.1 s is over in frame 6.
            tap({0, 0});
            break;
        }
        case ScheduledFrom::callback:
            // The callback itself runs in frame 1, and the delay it starts then needs six more
            // frames: 7 for 0.1 s. With no delay the step still runs in frame 1.
            node->runAction(loom::callback(schedule));
            break;
        case ScheduledFrom::update:
            updating->schedule = schedule;
            updating->scheduleUpdate();
            break;
    }
    EXPECT_EQ(frameWhen(fired, 20), given.expectedFrame);
}

// A touch comes between frames, so the first frame after it counts towards its delay; a
// call-back or an update of frame 1 starts the delay at the end of that frame's time.
INSTANTIATE_TEST_SUITE_P(
    Origins, ScheduledStep,
    ::testing::Values(ScheduledCase{"atOnceFromATouch", ScheduledFrom::touch, 0, 1},
                      ScheduledCase{"atOnceFromACallback", ScheduledFrom::callback, 0, 1},
                      ScheduledCase{"atOnceFromAnUpdate", ScheduledFrom::update, 0, 1},
                      ScheduledCase{"afterATenthFromATouch", ScheduledFrom::touch, 0.1, 6},
                      ScheduledCase{"afterATenthFromACallback", ScheduledFrom::callback, 0.1, 7},
                      ScheduledCase{"afterATenthFromAnUpdate", ScheduledFrom::update, 0.1, 7}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ActionTest, CallbacksStartingCallbacksRunTheirWholeChainInOneFrame) {
    auto node = addNode();
    int depth = 0;
    // Declared as std::function, not auto, because the lambda refers to itself. Calls 1 to 9 each
    // start another callback and the tenth stops.
    std::function<void()> deeper = [&] {
        if (++depth < 10) node->runAction(loom::callback(deeper));
    };
    node->runAction(loom::callback(deeper));
    runFrames(1);
    EXPECT_EQ(depth, 10);
}

TEST_F(ActionTest, ACallbackChainWithoutEndGoesOnInTheNextFrame) {
    auto node = addNode();
    int calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        node->runAction(loom::callback(again));
    };
    node->runAction(loom::callback(again));
    runFrames(1);
    const int firstFrame = calls;
    // How many calls fit in one frame is left open; the test needs more than one, and runFrames
    // has to return although the chain has no end.
    EXPECT_GT(firstFrame, 1);
    runFrames(1);
    EXPECT_GT(calls, firstFrame);
    // The callback still waiting refers to locals of this test, so it must not run after the test
    // returns.
    node->stopAllActions();
}

TEST_F(ActionTest, InterpolatingActionsReachTheirTargets) {
    auto node = addNode();
    node->setOpacity(0);
    node->runAction(loom::spawn(loom::moveTo(0.5, {50, -50}), loom::scaleTo(1.0, 3), loom::fadeIn(0.5)));
    // 15 frames are 0.25 s: half of the move and the fade, giving 25 and about 127.5, but a
    // quarter of the scaling from 1 to 3, giving 1.5.
    runFrames(15);
    EXPECT_NEAR(node->position().x, 25, 1e-3);
    EXPECT_NEAR(node->scaleX(), 1.5, 1e-3);
    EXPECT_NEAR(node->opacity(), 128, 1);
    // Completes 1 s, when the longest part ends. The comparisons are exact from here on, as a
    // finished action must leave its target value and not a rounded one.
    runFrames(45);
    EXPECT_EQ(node->position(), (loom::Vec2{50, -50}));
    EXPECT_EQ(node->scaleY(), 3);
    EXPECT_EQ(node->opacity(), 255);
    EXPECT_EQ(node->runningActionCount(), 0u);

    node->runAction(loom::fadeOut(0.1));
    runFrames(6);
    EXPECT_EQ(node->opacity(), 0);
}

TEST_F(ActionTest, SpawnEndsWithItsLongestPartAndHandsOnTheRest) {
    auto node = addNode();
    int calls = 0;
    node->runAction(loom::sequence(loom::spawn(loom::delay(0.1), loom::delay(0.3)), loom::callback([&] { ++calls; })));
    // At 0.2 s the shorter delay is over but the longer is not, so the callback has to wait; at
    // 0.4 s both are.
    runFrames(1, 0.2);
    EXPECT_EQ(calls, 0);
    runFrames(1, 0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatForeverRestartsWithLeftoverTime) {
    auto node = addNode();
    int ticks = 0;
    node->runAction(loom::repeatForever(loom::sequence(loom::delay(0.1), loom::callback([&] { ++ticks; }))));
    // One second holds ten rounds of 0.1 s. If each round dropped its leftover time, small errors
    // would add up and the count could fall behind.
    runFrames(60);
    EXPECT_EQ(ticks, 10);
    // 1.35 s in total make 13 full rounds, and the 0.05 s left over belong to the next.
    runFrames(1, 0.35);  // three rounds in one long frame
    EXPECT_EQ(ticks, 13);
    EXPECT_EQ(node->runningActionCount(), 1u);

    int instant = 0;
    addNode()->runAction(loom::repeatForever(loom::callback([&] { ++instant; })));
    runFrames(3);
    EXPECT_EQ(instant, 3);  // a round that takes no time runs once a frame
}

TEST_F(ActionTest, RemoveSelfStopsTheRestOfTheSequence) {
    auto parent = addNode();
    // The test keeps its own reference, so the node outlives its removal and the callback must be
    // stopped by the removal itself, not by the node's destruction.
    auto node = Node::create();
    parent->addChild(node);
    int after = 0;
    node->runAction(loom::sequence(loom::delay(0.1), loom::removeSelf(), loom::callback([&] { ++after; })));
    runFrames(6);
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(node->parent(), nullptr);
    runFrames(2);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, CallbackThatRemovesItsOwnNodeIsSafe) {
    auto parent = addNode();
    loom::WeakRef<Node> watched;
    {
        // The local reference ends with this block, so the test no longer keeps the node alive
        // when the callback removes it from its parent.
        auto node = Node::create();
        parent->addChild(node);
        watched = node;
        // Captures a raw pointer, as a Ref held in the callback would itself keep the node alive
        // and could spoil the expiry check below.
        node->runAction(loom::sequence(loom::callback([raw = node.get()] { raw->removeFromParent(); }),
                                       loom::moveTo(1, {10, 10})));
    }
    runFrames(2);
    EXPECT_TRUE(watched.expired());  // released once its step returned
}

TEST_F(ActionTest, TimedCallbackFindsNothingOnceItsNodeIsRemoved) {
    auto runner = addNode();  // runs the timeline, like the game layer
    auto picture = Node::create();
    runner->addChild(picture);
    int found = 0, missed = 0;
    // Holds the picture weakly, so the waiting callback does not keep it alive; lock gives null
    // once the last reference is gone.
    runner->runAction(loom::sequence(loom::delay(0.1), loom::callback([&found, &missed, weak = picture->weak()] {
                                         if (auto node = weak.lock()) {
                                             node->setVisible(false);
                                             ++found;
                                         } else {
                                             ++missed;
                                         }
                                     })));
    picture->removeFromParent();
    // Both owners have to let go, the parent above and this local, or lock would still succeed.
    // The runner stays in the scene, so its callback still comes and counts a miss.
    picture.reset();
    runFrames(6);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(missed, 1);
}

TEST_F(ActionTest, CallbackThatRemovesAnotherNodeStopsItsStepsDueInTheSameFrame) {
    auto remover = addNode(), removed = addNode();
    int removedCalls = 0;
    // Started first, so it runs first in frame 6, where the other node's step is due as well. The
    // removed node is still referenced here, so only its removal can stop that step.
    remover->runAction(loom::sequence(loom::delay(0.1), loom::callback([&] { removed->removeFromParent(); })));
    removed->runAction(loom::sequence(loom::delay(0.1), loom::callback([&] { ++removedCalls; })));
    runFrames(10);
    EXPECT_EQ(removedCalls, 0);
}

TEST_F(ActionTest, StopAllActionsStopsOnlyThatNode) {
    auto stopped = addNode(), going = addNode();
    stopped->runAction(loom::moveTo(1, {10, 0}));
    going->runAction(loom::moveTo(1, {10, 0}));
    stopped->stopAllActions();
    runFrames(60);
    EXPECT_EQ(stopped->position().x, 0);
    EXPECT_EQ(going->position().x, 10);
}

TEST_F(ActionTest, AnimateFramesShowsEachPictureInTurn) {
    auto sprite = loom::Sprite::create("idle.png");
    scene->addChild(sprite);
    // Three pictures of 0.1 s take 18 frames, the length of the loop below. The last argument
    // brings back the picture shown before; the second animation leaves it out and stays on its
    // last picture.
    sprite->runAction(loom::animateFrames({"f1.png", "f2.png", "f3.png"}, 0.1, true));
    std::vector<std::string> shown;
    for (int i = 0; i < 18; ++i) {
        runFrames(1);
        // Notes only changes, so the list shows the order of the pictures, not how many frames
        // each lasted.
        if (shown.empty() || shown.back() != sprite->pictureName()) shown.push_back(sprite->pictureName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f1.png", "f2.png", "f3.png", "idle.png"}));

    sprite->runAction(loom::animateFrames({"f1.png", "f2.png"}, 0.1));
    runFrames(30);
    EXPECT_EQ(sprite->pictureName(), "f2.png");
}

}  // namespace

namespace {

TEST_F(ActionTest, OneActionRunOnTwoNodesMovesBoth) {
    auto first = addNode(), second = addNode();
    second->setPosition(100, 0);
    // One action object serves both nodes, so the start position and the elapsed time must be kept
    // for each run. Stored in the action, they would be overwritten when the second node starts
    // while the first is half-way.
    const loom::ActionRef move = loom::moveTo(0.5, {50, 50});
    first->runAction(move);
    runFrames(15);
    second->runAction(move);
    // The first node completes its 0.5 s here, while the second has had 0.25 s: from x 100
    // half-way to 50 is 75.
    runFrames(15);
    EXPECT_EQ(first->position(), (loom::Vec2{50, 50}));
    EXPECT_NEAR(second->position().x, 75, 1e-3);  // half-way on its own clock
    EXPECT_NEAR(second->position().y, 25, 1e-3);
    runFrames(15);
    EXPECT_EQ(second->position(), (loom::Vec2{50, 50}));
}

}  // namespace
