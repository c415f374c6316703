// Keys that play as taps: the bound node a touch would reach first is tapped at its centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "loom/Keys.h"
#include "loom/Touch.h"

namespace {

using loom::Key;
using loom::Node;
using loom::Ref;

// Tests put bound nodes into the scene supplied by EngineTest, press keys through the director and
// then compare log. It is the one record of which listener was reached, in what order and where,
// so a node that was passed over shows up as a missing entry.
class KeyTest : public EngineTest {
protected:
    // A 100 x 100 node at (x, y) bound to key, whose listener logs its name, the phase and
    // where the touch was, when the touch lies on it.
    Ref<Node> bound(const std::string& name, Key key, float x, float y) {
        auto node = Node::create();
        node->setName(name);
        node->setKey(key);
        node->setPosition(x, y);
        node->setContentSize({100, 100});
        auto listener = loom::TouchListener::create();
        // The node holds this listener, so the lambda keeps a plain pointer to the node; a Ref
        // would tie the two into a cycle that keeps both alive.
        listener->onBegan = [this, name, raw = node.get()](const loom::Touch& touch) {
            // Returning false declines the touch before anything is logged.
            if (!raw->worldBounds().contains(touch.location)) return false;
            log.push_back(name + " began at " + std::to_string(static_cast<int>(touch.location.x)) + "," +
                          std::to_string(static_cast<int>(touch.location.y)));
            return true;
        };
        // The id goes into the log so that a test can check that the tap carried keyTouchId.
        listener->onEnded = [this, name](const loom::Touch& touch) { log.push_back(name + " ended, id " + std::to_string(touch.id)); };
        node->addTouchListener(listener);
        return node;
    }
    std::vector<std::string> log;
};

TEST_F(KeyTest, APressedKeyTapsTheCentreOfTheNodeBoundToIt) {
    scene->addChild(bound("left", Key::turnLeft, 0, 0));
    // With its corner at (200, 100) and a size of 100, this node has its centre at (250, 150),
    // where its tap is expected.
    scene->addChild(bound("back", Key::back, 200, 100));
    struct Case {
        Key key;
        bool tapped;
        std::vector<std::string> log;
    };
    // The last two rows press keys that no node here is bound to: pressKey returns false and no
    // listener is called.
    const Case cases[] = {
        {.key = Key::turnLeft, .tapped = true, .log = {"left began at 50,50", "left ended, id " + std::to_string(loom::keyTouchId)}},
        {.key = Key::back, .tapped = true, .log = {"back began at 250,150", "back ended, id " + std::to_string(loom::keyTouchId)}},
        {.key = Key::turnRight, .tapped = false, .log = {}},
        {.key = Key::none, .tapped = false, .log = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // The same two nodes serve every row, so entries from the previous key must go first.
        log.clear();
        EXPECT_EQ(loom::director().pressKey(c.key), c.tapped);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(KeyTest, AKeyTapsOnlyANodeOnTheScreenAndTheTopmostFirst) {
    auto under = bound("under", Key::back, 0, 0);
    // The two nodes share a key but do not overlap (0 to 100 against 300 to 400), so the z order
    // alone decides which one is tapped.
    auto over = bound("over", Key::back, 300, 300);
    scene->addChild(under, 1);
    scene->addChild(over, 2);
    EXPECT_TRUE(loom::director().pressKey(Key::back));
    EXPECT_EQ(log, (std::vector<std::string>{"over began at 350,350", "over ended, id " + std::to_string(loom::keyTouchId)}));

    // Hidden (itself or through its parent) or with its listener off, a node is passed over.
    over->setVisible(false);
    log.clear();
    EXPECT_TRUE(loom::director().pressKey(Key::back));
    EXPECT_EQ(log.front(), "under began at 50,50");

    // The holder has the highest z and its child stays visible itself, so only the hidden parent
    // keeps "held" from being tapped.
    auto holder = Node::create();
    scene->addChild(holder, 3);
    holder->addChild(bound("held", Key::back, 500, 500));
    holder->setVisible(false);
    // With "over" and the holder hidden, this takes away the last candidate, and pressKey has to
    // return false.
    under->touchListeners()[0]->enabled = false;
    log.clear();
    EXPECT_FALSE(loom::director().pressKey(Key::back));
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(KeyTest, AKeyDuringASceneTransitionIsDroppedAsATouchWouldBe) {
    scene->addChild(bound("left", Key::turnLeft, 0, 0));
    // No frame runs after this call, so the half-second fade is still under way when the key is
    // pressed.
    loom::director().replaceSceneWithFade(loom::Scene::create(), 0.5);
    EXPECT_FALSE(loom::director().pressKey(Key::turnLeft));
    EXPECT_EQ(log, std::vector<std::string>{});
}

}  // namespace
