/*
 * Sends touches through the director and checks which nodes receive them, in what order and with
 * which phases. Plain listeners write to a log shared by the fixture, while buttons and menu items
 * report through their own handlers. A touch is offered from the topmost node downwards until a
 * listener claims and swallows it, and its later phases go to those that claimed it. Several cases
 * change the tree in the middle of a dispatch to check that nodes removed or hidden by then are
 * passed over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "loom/Button.h"
#include "loom/Touch.h"

namespace {

using loom::Node;
using loom::Ref;
using loom::TouchPhase;

class TouchTest : public EngineTest {
protected:
    // A 100 × 100 node at (x, y) whose listener logs its name and answers `claims`.
    Ref<Node> listening(const std::string& name, float x, float y, bool claims = true, bool swallows = true) {
        auto node = Node::create();
        node->setName(name);
        node->setPosition(x, y);
        node->setContentSize({100, 100});
        auto listener = loom::TouchListener::create();
        listener->swallow = swallows;
        // The node is captured as a raw pointer because it owns the listener: a Ref here would
        // form a cycle that keeps both alive.
        listener->onBegan = [this, name, claims, raw = node.get()](const loom::Touch& touch) {
            // A miss returns before logging, so a "began" entry means the touch really fell on the
            // node.
            if (!raw->worldBounds().contains(touch.location)) return false;
            log.push_back(name + " began");
            return claims;
        };
        listener->onMoved = [this, name](const loom::Touch&) { log.push_back(name + " moved"); };
        listener->onEnded = [this, name](const loom::Touch&) { log.push_back(name + " ended"); };
        listener->onCancelled = [this, name](const loom::Touch&) { log.push_back(name + " cancelled"); };
        node->addTouchListener(listener);
        return node;
    }
    // Entries from different listeners share this one list, so comparing it checks their order
    // too.
    std::vector<std::string> log;
};

TEST_F(TouchTest, TheNodeDrawnOnTopGetsTheTouchFirstAndSwallowsIt) {
    auto parent = listening("parent", 0, 0);
    auto under = listening("under", 0, 0);
    auto over = listening("over", 0, 0);
    auto behind = listening("behind", 0, 0);
    scene->addChild(parent);
    parent->addChild(under, 1);
    parent->addChild(over, 1);     // same z, arrives later: on top
    parent->addChild(behind, -1);  // drawn before its parent
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"over began", "over ended"}));

    // With the top node hidden and the next one's listener disabled, the touch falls to the
    // parent, which swallows it before "behind" is asked.
    over->setVisible(false);
    under->touchListeners()[0]->enabled = false;
    log.clear();
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"parent began", "parent ended"}));

    // The parent still claims the touch but lets it go on, so "behind" claims it as well and both
    // receive the end.
    parent->touchListeners()[0]->swallow = false;
    log.clear();
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"parent began", "behind began", "parent ended", "behind ended"}));
}

TEST_F(TouchTest, ListenersThatDeclineLetTheTouchThrough) {
    auto below = listening("below", 0, 0);
    // This node lies on top and has swallowing switched on, but that has no effect on a touch it
    // declines: the node below is asked next, and this one hears nothing more.
    auto declining = listening("declining", 0, 0, false);
    scene->addChild(below);
    scene->addChild(declining);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"declining began", "below began", "below ended"}));
}

TEST_F(TouchTest, HiddenAncestorsAndStoppedNodesGetNoTouch) {
    auto hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    // The child itself is visible; its hidden parent alone must keep the touch away.
    hiddenParent->addChild(listening("insideHidden", 0, 0));
    scene->addChild(hiddenParent);
    auto detached = listening("detached", 0, 0);  // never added to the scene
    tap({10, 10});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, TheClaimingListenerGetsTheRestOfItsTouch) {
    auto left = listening("left", 0, 0), right = listening("right", 200, 0);
    scene->addChild(left);
    scene->addChild(right);
    // The ids keep two simultaneous touches apart. Touch 1 later moves to (250, 50), which lies
    // over the right node, yet the left one gets the move and the end because it claimed the
    // beginning.
    loom::director().touchBegan({10, 10}, 1);
    loom::director().touchBegan({210, 10}, 2);
    loom::director().touchMoved({250, 50}, 1);
    loom::director().touchEnded({250, 50}, 1);
    loom::director().touchCancelled({210, 10}, 2);
    loom::director().touchEnded({210, 10}, 2);  // already over
    EXPECT_EQ(log, (std::vector<std::string>{"left began", "right began", "left moved", "left ended", "right cancelled"}));
}

TEST_F(TouchTest, AHandlerMayRemoveItsOwnButtonAndTheNodeBelow) {
    auto below = listening("below", 0, 0);
    scene->addChild(below);
    auto button = loom::ImageButton::create("btn.png");  // 64 × 64 placeholder
    button->setAnchor({0, 0});
    scene->addChild(button);
    std::vector<TouchPhase> phases;
    button->setHandler([&](Node& sender, TouchPhase phase) {
        phases.push_back(phase);
        sender.removeFromParent();
        below->removeFromParent();
    });
    // Once the local reference is dropped, the scene's is the last lasting one, so the handler
    // removes the button's owner while the button is still calling it. The watcher shows that the
    // node is freed afterwards, and the single phase that no end follows.
    loom::WeakRef<Node> watched = button;
    button.reset();
    tap({10, 10});
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::began}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(TouchTest, NodesRemovedDuringADispatchAreNotOfferedTheTouch) {
    auto below = listening("below", 0, 0);
    auto hiddenLater = listening("hiddenLater", 0, 0);
    auto top = listening("top", 0, 0, true, false);  // claims without swallowing
    scene->addChild(below);
    scene->addChild(hiddenLater);
    scene->addChild(top);
    // A weak reference is needed here, since a strong one would keep the node alive and it would
    // no longer be destroyed during the dispatch.
    top->touchListeners()[0]->onBegan = [&, weakBelow = below->weak()](const loom::Touch&) {
        log.push_back("top began");
        if (auto node = weakBelow.lock()) node->removeFromParent();
        // This node stays in the scene, so it is skipped only if visibility is checked when its
        // turn comes, not just when the touch starts.
        hiddenLater->setVisible(false);
        return true;
    };
    below.reset();  // the scene held the last reference: removal destroys it mid-dispatch
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top ended"}));
}

struct ButtonCase {
    const char* label;
    loom::Vec2 release;
    std::vector<TouchPhase> expected;
};

// The fixture already derives from the test base class, so the parameter comes through the
// interface; TestWithParam would bring in that base a second time.
class ImageButtonPhases : public TouchTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ImageButtonPhases, EndInsideOrCancelOutside) {
    auto button = loom::ImageButton::create("btn.png");
    button->setPosition(100, 100);  // centred: covers 68..132
    scene->addChild(button);
    std::vector<TouchPhase> phases;
    button->setHandler([&](Node&, TouchPhase phase) { phases.push_back(phase); });
    loom::director().touchBegan({100, 100});
    EXPECT_TRUE(button->pressed());
    loom::director().touchMoved(GetParam().release);
    loom::director().touchEnded(GetParam().release);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(phases, GetParam().expected);
}

// (120, 90) lies within 68..132 on both axes, while 200 is past the right edge. The move is
// reported in both cases, and the place of release decides between ended and cancelled.
INSTANTIATE_TEST_SUITE_P(
    Release, ImageButtonPhases,
    ::testing::Values(ButtonCase{"inside", {120, 90}, {TouchPhase::began, TouchPhase::moved, TouchPhase::ended}},
                      ButtonCase{"outside", {200, 90}, {TouchPhase::began, TouchPhase::moved, TouchPhase::cancelled}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TouchTest, ImageButtonIgnoresTouchesOutsideItOrWhileDisabled) {
    auto below = listening("below", 0, 0);
    scene->addChild(below);
    auto button = loom::ImageButton::create("btn.png");
    button->setAnchor({0, 0});
    scene->addChild(button);
    int calls = 0;
    button->setHandler([&](Node&, TouchPhase) { ++calls; });
    tap({80, 80});  // beside the 64 × 64 button
    // The next tap is inside the button's 0..64 square, so being disabled is what lets it through
    // to the node below.
    button->setEnabled(false);
    tap({10, 10});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended", "below began", "below ended"}));
}

TEST_F(TouchTest, ControlButtonActsOnTouchDownInsideItsPreferredSize) {
    auto background = loom::NineSliceSprite::create("_btnTr30.png");
    auto button = loom::ControlButton::create(background);
    button->setAnchor({0, 0});
    button->setPosition(100, 100);
    button->setPreferredSize({200, 50});
    // The preferred size must reach the background sprite as well.
    EXPECT_EQ(background->contentSize(), (loom::Size{200, 50}));
    auto below = listening("below", 250, 100);
    scene->addChild(below);
    scene->addChild(button);
    std::vector<int> tags;
    button->setTag(2042);
    button->setTouchDownHandler([&](Node& sender) { tags.push_back(sender.tag()); });

    // The button covers 100..300 across and 100..150 up, and the node below starts at x 250. The
    // point is in both, so the button on top must take it; x 310 is past the button and still on
    // the other node.
    loom::director().touchBegan({290, 140});
    EXPECT_EQ(tags, (std::vector<int>{2042}));  // before any release
    loom::director().touchEnded({290, 140});
    tap({310, 140});  // right of the button: reaches the node below
    EXPECT_EQ(tags.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"}));
}

TEST_F(TouchTest, OverlappingHotspotsGiveTheTouchToTheOneAddedLast) {
    std::vector<int> tags;
    auto picture = Node::create();
    scene->addChild(picture);
    for (int tag : {1, 2}) {
        auto button = loom::ControlButton::create(loom::NineSliceSprite::create("_btnTr30.png"));
        button->setAnchor({0, 0});
        button->setPreferredSize({100, 100});
        button->setTouchDownHandler([&](Node& sender) { tags.push_back(sender.tag()); });
        // Both buttons get z 4, so the order of adding is what decides. The handler reads the tag
        // when called, so it may be set before the tag is.
        picture->addChild(button, 4, tag);
    }
    tap({50, 50});
    EXPECT_EQ(tags, (std::vector<int>{2}));
}

TEST_F(TouchTest, MenuItemActivatesOnReleaseInsideIt) {
    auto menu = loom::Menu::create();
    menu->setPosition(16, 210);
    scene->addChild(menu, 1);
    std::vector<int> activated;
    // The items start at x 16, 104 and 192 in the scene and carry the tags 3, 4 and 5.
    for (int i = 0; i < 3; ++i) {
        auto item = loom::MenuItemImage::create("icon.png", "iconOn.png", [&](Node& sender) { activated.push_back(sender.tag()); });
        item->setAnchor({0, 0});
        item->setPosition(88.0f * static_cast<float>(i), 0);
        menu->addChild(item, 0, i + 3);
    }
    // The cast is unchecked and holds because the loop above adds nothing but MenuItemImage
    // children.
    auto second = std::static_pointer_cast<loom::MenuItemImage>(menu->childByTag(4));

    // x is 114, which is 10 into the second item. Pressing selects it and swaps its picture; the
    // callback waits for the release.
    loom::director().touchBegan({16 + 88 + 10, 220});
    EXPECT_TRUE(second->selected());
    EXPECT_EQ(second->texture()->name(), "iconOn.png");
    EXPECT_TRUE(activated.empty());
    loom::director().touchEnded({16 + 88 + 20, 230});
    EXPECT_FALSE(second->selected());
    EXPECT_EQ(activated, (std::vector<int>{4}));

    // Released outside every item: nothing runs.
    loom::director().touchBegan({16 + 10, 220});
    loom::director().touchMoved({600, 1000});
    loom::director().touchEnded({600, 1000});
    EXPECT_EQ(activated, (std::vector<int>{4}));

    // A touch beside the items is not the menu's.
    auto below = listening("below", 500, 500);
    scene->addChild(below, 0);
    // The menu has the higher z and is asked first, but no item lies at this point, so it must not
    // claim the touch.
    tap({550, 550});
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"}));

    menu->setEnabled(false);
    // This point is on the first item, so an enabled menu would add tag 3 to the list.
    tap({16 + 10, 220});
    EXPECT_EQ(activated, (std::vector<int>{4}));
}

}  // namespace
