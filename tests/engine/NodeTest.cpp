/*
 * Exercises the node tree: child order and lookup, attaching and removing, updates and actions,
 * world geometry, visibility and layer sizes. Most tests build a small tree, and those about time
 * attach it to the scene from EngineTest and step it with runFrames. Being in the running scene is
 * what lets updates and actions advance, so several tests compare the same node before entry,
 * after entry and after removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "loom/Node.h"

namespace {

using loom::Node;
using loom::Ref;

// Lists the children in the order the parent keeps them, so one comparison checks the whole
// sorting.
std::vector<std::string> namesOf(const Ref<Node>& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent->children()) names.push_back(child->name());
    return names;
}

Ref<Node> named(const std::string& name) {
    auto node = Node::create();
    node->setName(name);
    return node;
}

// Counts its update calls, which shows exactly how many frames reached the node.
class Counter : public Node {
public:
    static Ref<Counter> create() { return loom::makeNode<Counter>(); }
    void update(float) override { ++updates; }
    int updates = 0;
};

using NodeTest = EngineTest;

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    auto parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 0);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

    // "b" joined the parent before "c" but now lands behind it: changing z counts as a new arrival
    // within the new z.
    parent->childByName("b")->setZOrder(1);  // arrives last among the z = 1 nodes
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
}

TEST_F(NodeTest, LookupByNameAndTagFindsTheFirstInDrawingOrder) {
    auto parent = Node::create();
    parent->addChild(named("x"), 5, 7);
    auto lower = named("x");
    // Added second but with the lower z (2 against 5), so it is drawn first and wins both lookups
    // over the other "x".
    parent->addChild(lower, 2, 7);
    EXPECT_EQ(parent->childByName("x"), lower);
    EXPECT_EQ(parent->childByTag(7), lower);
    EXPECT_EQ(parent->childByName("none"), nullptr);
    EXPECT_EQ(parent->childByTag(99), nullptr);

    // A string as the third argument names the child, where a number tags it.
    parent->addChild(Node::create(), 0, std::string("byName"));
    EXPECT_NE(parent->childByName("byName"), nullptr);

    parent->removeChildByTag(99);  // nothing there: nothing happens
    // Removes only the first match, the node at z 2. The "x" at z 5 and the "byName" node remain,
    // which is why tag 7 then finds z 5.
    parent->removeChildByName("x");
    EXPECT_EQ(parent->children().size(), 2u);
    EXPECT_EQ(parent->childByTag(7)->zOrder(), 5);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    auto first = Node::create(), second = Node::create(), child = Node::create();
    first->addChild(child);
    second->addChild(child);
    EXPECT_EQ(child->parent(), first.get());
    EXPECT_TRUE(second->children().empty());
    // "first" has no parent of its own, so the check for an existing parent cannot refuse this;
    // the ancestor has to be recognised.
    child->addChild(first);  // would make a cycle
    EXPECT_TRUE(child->children().empty());
}

TEST_F(NodeTest, RunningFollowsTheSceneAndRemovalCleansUpTheWholeSubtree) {
    auto parent = Node::create();
    auto child = Counter::create();
    parent->addChild(child);
    child->scheduleUpdate();
    // Started outside the scene, the move is kept but stands still until the parent enters.
    child->runAction(loom::moveTo(10, {100, 0}));
    parent->runAction(loom::moveTo(10, {100, 0}));
    EXPECT_FALSE(child->running());
    runFrames(2);
    EXPECT_EQ(child->updates, 0);  // not in the running scene yet
    EXPECT_EQ(child->position(), (loom::Vec2{0, 0}));

    // Adding the parent alone also starts the child, whose update and action were both waiting.
    scene->addChild(parent);
    EXPECT_TRUE(child->running());
    runFrames(3);
    EXPECT_EQ(child->updates, 3);
    EXPECT_GT(child->position().x, 0);

    // Removal drops the actions and scheduled updates of the whole subtree rather than pausing
    // them, so entering again resumes nothing.
    parent->removeFromParent();
    EXPECT_FALSE(child->running());
    EXPECT_EQ(child->runningActionCount(), 0u);
    EXPECT_EQ(parent->runningActionCount(), 0u);
    const loom::Vec2 stoppedAt = child->position();
    scene->addChild(parent);  // back again: nothing left to resume
    runFrames(3);
    EXPECT_EQ(child->updates, 3);
    EXPECT_EQ(child->position(), stoppedAt);
}

TEST_F(NodeTest, UpdatesRunInRegistrationOrder) {
    std::vector<int> order;
    struct Recorder : Node {
        std::vector<int>* order = nullptr;
        int id = 0;
        void update(float) override { order->push_back(id); }
    };
    for (int id : {3, 1, 2}) {
        auto node = loom::makeNode<Recorder>();
        node->order = &order;
        node->id = id;
        // The z of -id makes drawing order 3, 2, 1 while registration order is 3, 1, 2, so the
        // result tells the two apart.
        scene->addChild(node, -id);
        node->scheduleUpdate();
        node->scheduleUpdate();  // twice is still once
    }
    runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST_F(NodeTest, WorldBoundsFollowAnchorScaleAndAncestors) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchor({0.5f, 0.5f});
    child->setPosition(5, 10);
    child->setScale(0.5f, 1);
    parent->addChild(child);
    // In the parent: x 5 - 2.5 .. 5 + 2.5, y 0 .. 20; doubled and moved by the parent.
    EXPECT_EQ(child->worldBounds(), (loom::Rect{{105, 200}, {10, 40}}));
    // Undoing the parent gives ((110 - 100) / 2, (220 - 200) / 2) = (5, 10), which is the child's
    // position. That point is its anchor, half of 10 by 20, so the answer is (5, 10) again in the
    // child's own units.
    EXPECT_EQ(child->worldToNode({110, 220}), (loom::Vec2{5, 10}));
}

TEST_F(NodeTest, VisibleOnScreenNeedsEveryAncestorVisible) {
    auto parent = Node::create(), child = Node::create();
    parent->addChild(child);
    EXPECT_TRUE(child->visibleOnScreen());
    parent->setVisible(false);
    EXPECT_FALSE(child->visibleOnScreen());
    // The child's own flag stays set; only the combined answer changes with the parent.
    EXPECT_TRUE(child->visible());
}

TEST_F(NodeTest, LayersCoverTheVisibleArea) {
    // The director is shared, so its setup is cleared before a view of another shape is made. View
    // and design are both 640 wide but 1136 and 960 high, so the visible size has to be worked out
    // from the policy.
    loom::director().reset();
    loom::director().createView("test", {640, 1136});
    loom::director().setDesignResolution({640, 960}, loom::ResolutionPolicy::noBorder);
    const auto layer = loom::Layer::create();
    EXPECT_EQ(layer->anchor(), (loom::Vec2{0, 0}));
    EXPECT_EQ(layer->contentSize(), loom::director().visibleSize());
    const auto shade = loom::ColorLayer::create({0, 0, 0, 230});
    // The fourth colour component becomes the layer's opacity, and the other three its colour.
    EXPECT_EQ(shade->opacity(), 230);
    EXPECT_EQ(shade->color(), loom::colors::black);
    EXPECT_EQ(loom::ColorLayer::create({1, 2, 3, 4}, {5, 6})->contentSize(), (loom::Size{5, 6}));
}

TEST_F(NodeTest, ChildOutlivingItsParentHasNoParent) {
    auto child = Node::create();
    {
        // This is the only Ref to the parent, so the parent dies at the end of the block while the
        // child lives on through its own Ref.
        auto parent = Node::create();
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    // Computing bounds walks up through the parents, so a stale parent pointer would be followed
    // here.
    EXPECT_EQ(child->worldBounds(), (loom::Rect{}));
}

}  // namespace

namespace {

// Game classes may start their timeline and update while being built.
class SelfStarting : public loom::Node {
public:
    static loom::Ref<SelfStarting> create() { return loom::makeNode<SelfStarting>(); }
    void update(float) override { ++updates; }
    int updates = 0, calls = 0;

protected:
    // Both calls run before the node has a parent or a scene, so they can only be recorded and
    // must wait for entry.
    SelfStarting() {
        scheduleUpdate();
        runAction(loom::callback([this] { ++calls; }));
    }
};

TEST_F(NodeTest, ActionsAndUpdatesAskedForInAConstructorStartOnEntry) {
    auto node = SelfStarting::create();
    EXPECT_EQ(node->runningActionCount(), 1u);
    // This frame passes while the node is outside the scene. If it counted, updates would end at 3
    // instead of 2.
    runFrames(1);
    scene->addChild(node);
    runFrames(2);
    // The callback is a one-off action: it fires once after entry, although two frames run.
    EXPECT_EQ(node->calls, 1);
    EXPECT_EQ(node->updates, 2);
}

}  // namespace
