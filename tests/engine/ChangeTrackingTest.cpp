// What asks for a frame: every change to what the running scene shows, and nothing else; and
// how long a frame loop may sleep before the next step is due.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <string>

#include "EngineTest.h"
#include "loom/Button.h"
#include "loom/Label.h"
#include "loom/Particles.h"
#include "loom/Sprite.h"

namespace {

using loom::Ref;

// Infinity equals itself, so EXPECT_EQ against it is exact; secondsToNextStep() gives it when no
// step is due at all.
constexpr double never = std::numeric_limits<double>::infinity();

// The nodes of the scene under test, and one outside it.
struct Nodes {
    Ref<loom::Scene> scene;
    Ref<loom::Sprite> sprite;
    Ref<loom::Label> label;
    Ref<loom::Node> hidden, hiddenChild, outside;
    Ref<loom::ControlButton> hotspot;
};

// A scene of a few nodes and a renderer that draws only changed pictures, as a window does.
class ChangeTracking : public EngineTest {
protected:
    // The base SetUp must come first: it resets the director and makes the scene that the nodes
    // are added to. The counter is cleared last, so a test starts with a still scene and drawn at
    // 0.
    void SetUp() override {
        EngineTest::SetUp();
        Nodes& n = shown;
        n.scene = scene;
        n.sprite = loom::Sprite::create("room.png");
        scene->addChild(n.sprite);
        n.label = loom::Label::createWithSystemFont("hello", "Arial", 20);
        scene->addChild(n.label);
        n.hidden = loom::Node::create();
        n.hidden->setVisible(false);
        n.hiddenChild = loom::Node::create();
        n.hidden->addChild(n.hiddenChild);
        scene->addChild(n.hidden);
        n.hotspot = loom::ControlButton::create(loom::NineSliceSprite::create("frame.png"));
        scene->addChild(n.hotspot);
        n.outside = loom::Node::create();
        loom::director().setRenderer([this](loom::Director& director) {
            // A skipped frame leaves the flag alone. pictureDrawn() is what lowers it, so without
            // that call one change would count as a draw in each later frame.
            if (!director.pictureChanged()) return;
            ++drawn;
            director.pictureDrawn();
        });
        // These frames use up the changes made by building the scene; without them the row that
        // does nothing would count a draw.
        runFrames(2);
        drawn = 0;
    }
    void TearDown() override {
        // The renderer holds this fixture's address, so it goes before the base tears down and
        // before the fixture is destroyed.
        loom::director().setRenderer({});
        EngineTest::TearDown();
    }

    Nodes shown;
    int drawn = 0;
};

// One row: make runs once between frames, then framesRun frames of 1/60 s follow, and framesDrawn
// of them must have found the picture changed. With 60 frames to the second, a move of 0.5 s gives
// 30 draws and then 30 still frames, while a plain change gives one draw in ten frames.
struct Change {
    const char* name;
    std::function<void(Nodes&)> make;
    int framesRun;
    int framesDrawn;
};

class EachChange : public ChangeTracking, public ::testing::WithParamInterface<Change> {};

TEST_P(EachChange, AsksForExactlyTheFramesItNeeds) {
    GetParam().make(shown);
    runFrames(GetParam().framesRun);
    EXPECT_EQ(drawn, GetParam().framesDrawn) << GetParam().name;
}

// clang-format off: a table laid out by hand
const Change changes[] = {
    {"nothing", [](Nodes&) {}, 60, 0},
    {"moved", [](Nodes& t) { t.sprite->setPosition(10, 20); }, 10, 1},
    {"moved to where it is", [](Nodes& t) { t.sprite->setPosition(t.sprite->position()); }, 10, 0},
    {"scaled", [](Nodes& t) { t.sprite->setScale(0.5f); }, 10, 1},
    {"anchored elsewhere", [](Nodes& t) { t.sprite->setAnchor({0, 0}); }, 10, 1},
    {"resized", [](Nodes& t) { t.sprite->setContentSize({3, 4}); }, 10, 1},
    {"faded", [](Nodes& t) { t.sprite->setOpacity(100); }, 10, 1},
    {"recoloured", [](Nodes& t) { t.sprite->setColor({10, 20, 30}); }, 10, 1},
    {"hidden", [](Nodes& t) { t.sprite->setVisible(false); }, 10, 1},
    {"shown", [](Nodes& t) { t.hidden->setVisible(true); }, 10, 1},
    {"moved inside a hidden node", [](Nodes& t) { t.hiddenChild->setPosition(5, 5); }, 10, 0},
    {"moved outside the running scene", [](Nodes& t) { t.outside->setPosition(5, 5); }, 10, 0},
    {"added", [](Nodes& t) { t.scene->addChild(t.outside); }, 10, 1},
    {"added hidden", [](Nodes& t) {
         // Hidden first, then added: in the other order the addition would already have changed
         // the picture.
         t.outside->setVisible(false);
         t.scene->addChild(t.outside);
     }, 10, 0},
    {"removed", [](Nodes& t) { t.sprite->removeFromParent(); }, 10, 1},
    {"z-order", [](Nodes& t) { t.sprite->setZOrder(5); }, 10, 1},
    {"a sprite's picture", [](Nodes& t) { t.sprite->setTexture("other.png"); }, 10, 1},
    {"a sprite's same picture", [](Nodes& t) { t.sprite->setTexture("room.png"); }, 10, 0},
    {"a label's text", [](Nodes& t) { t.label->setText("bye"); }, 10, 1},
    {"a label's same text", [](Nodes& t) { t.label->setText("hello"); }, 10, 0},
    {"a tag (drawn in outline mode)", [](Nodes& t) { t.hotspot->setTag(2042); }, 10, 1},
    {"a tap area disabled (outlines)", [](Nodes& t) { t.hotspot->setEnabled(false); }, 10, 1},
    {"a picture arriving in the cache", [](Nodes&) { loom::director().textures().get("new.png"); }, 10, 1},
    {"a picture already cached", [](Nodes&) { loom::director().textures().get("room.png"); }, 10, 0},
    {"a move of half a second", [](Nodes& t) { t.sprite->runAction(loom::moveTo(0.5, {100, 100})); }, 60, 30},
    {"a fade of a quarter second", [](Nodes& t) { t.sprite->runAction(loom::fadeOut(0.25)); }, 60, 15},
    {"a delay alone", [](Nodes& t) { t.sprite->runAction(loom::delay(0.5)); }, 60, 0},
    {"a delay, then a move in its call-back", [](Nodes& t) {
         auto sprite = t.sprite;
         sprite->runAction(loom::sequence(loom::delay(0.5), loom::callback([sprite] { sprite->setPosition(1, 1); })));
     }, 60, 1},
    {"an animation of four pictures", [](Nodes& t) {
         // The four pictures take 0.4 s, or 24 frames, but only the switches to a picture are
         // drawn, so 4 and not 24.
         t.sprite->runAction(loom::animateFrames({"a.png", "b.png", "c.png", "d.png"}, 0.1));
     }, 60, 4},
    {"a move of a hidden node", [](Nodes& t) { t.hiddenChild->runAction(loom::moveTo(0.5, {9, 9})); }, 60, 0},
    {"a scene replaced", [](Nodes&) { loom::director().replaceScene(loom::Scene::create()); }, 10, 1},
    {"a fade of a second to another scene", [](Nodes&) {
         loom::director().replaceSceneWithFade(loom::Scene::create(), 1.0);
     }, 90, 60},
    {"the design resolution", [](Nodes&) {
         loom::director().setDesignResolution({640, 960}, loom::ResolutionPolicy::showAll);
     }, 10, 1},
    {"a fire burning", [](Nodes& t) { t.scene->addChild(loom::ParticleSystem::createFire(300)); }, 60, 60},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, EachChange, ::testing::ValuesIn(changes), [](const auto& info) {
    // Test names may hold only ASCII letters, digits and underscores, so other characters become
    // '_'. Two rows whose names differ only in such characters would clash. The cast matters
    // because std::isalnum is undefined for a negative char.
    std::string name;
    for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST_F(ChangeTracking, AFinishedActionLetsTheSceneBecomeStillAgain) {
    // Two steps of 0.25 s make 0.5 s, or 30 frames, each with its own change.
    shown.sprite->runAction(loom::sequence(loom::moveTo(0.25, {50, 50}), loom::scaleTo(0.25, 2)));
    EXPECT_EQ(loom::director().secondsToNextStep(), 0);
    runFrames(30);
    EXPECT_EQ(drawn, 30);
    EXPECT_EQ(loom::director().secondsToNextStep(), never);
    runFrames(60);
    EXPECT_EQ(drawn, 30);
}

TEST_F(ChangeTracking, TheLastParticleLetsTheSceneBecomeStillAgain) {
    auto smoke = loom::ParticleSystem::createFire(30);
    // The settings are a copy, changed and handed back before the node enters the scene. Without
    // variance each particle lives exactly 1 s, and the last is born at about 0.5 s.
    loom::ParticleSettings settings = smoke->settings();
    settings.duration = 0.5f;
    settings.lifespan = 1;
    settings.lifespanVariance = 0;
    smoke->setSettings(settings);
    scene->addChild(smoke);
    // At 1 s emission has ended, but particles born late still live, so the next step is due at
    // once.
    runFrames(60);
    EXPECT_FALSE(smoke->particles().empty());
    EXPECT_EQ(loom::director().secondsToNextStep(), 0);
    runFrames(60);  // the last of them dies 1.5 s in
    EXPECT_TRUE(smoke->particles().empty());
    EXPECT_EQ(loom::director().secondsToNextStep(), never);
    const int whileBurning = drawn;
    runFrames(60);
    EXPECT_EQ(drawn, whileBurning);
}

TEST_F(ChangeTracking, SeveralChangesBetweenTwoFramesAreDrawnInOne) {
    shown.sprite->setPosition(3, 3);
    shown.sprite->setOpacity(7);
    EXPECT_TRUE(loom::director().pictureChanged());
    runFrames(1);
    EXPECT_FALSE(loom::director().pictureChanged());
    EXPECT_EQ(drawn, 1);
}

struct Due {
    const char* name;
    // A factory, not an action, so the static table builds no action before the test runs and each
    // test gets a fresh one.
    std::function<loom::ActionRef()> action;
    int framesFirst;  // frames stepped after starting it
    double seconds;   // then due in this many seconds
};

class NextStep : public ChangeTracking, public ::testing::WithParamInterface<Due> {};

TEST_P(NextStep, IsDueWhenTheNearestActionActsAgain) {
    shown.sprite->runAction(GetParam().action());
    runFrames(GetParam().framesFirst);
    EXPECT_NEAR(loom::director().secondsToNextStep(), GetParam().seconds, 1e-5) << GetParam().name;
}

// Frames divided by 60 give the time already run: 30 frames into a 1 s delay leave 0.5 s, and 90
// frames into a repeated 1 s wait are 0.5 s into the second round. For actions side by side the
// nearer one counts, so delays of 1 s and 2 s give 1. A sequence not yet stepped reports 0 even
// when it starts with a delay.
const Due dues[] = {
    {"a delay just started", [] { return loom::delay(2); }, 0, 2},
    {"a delay half run", [] { return loom::delay(2); }, 60, 1},
    {"a move", [] { return loom::moveTo(1, {5, 5}); }, 1, 0},
    {"a sequence not yet stepped", [] { return loom::sequence(loom::delay(1), loom::moveTo(1, {5, 5})); }, 0, 0},
    {"a sequence in its delay", [] { return loom::sequence(loom::delay(1), loom::moveTo(1, {5, 5})); }, 30, 0.5},
    {"a sequence past its delay", [] { return loom::sequence(loom::delay(1), loom::moveTo(1, {5, 5})); }, 61, 0},
    {"two delays side by side", [] { return loom::spawn(loom::delay(1), loom::delay(2)); }, 0, 1},
    {"a repeated wait and call", [] { return loom::repeatForever(loom::sequence(loom::delay(1), loom::callback([] {}))); }, 90, 0.5},
    {"a call-back every frame", [] { return loom::repeatForever(loom::callback([] {})); }, 5, 0},
    {"an animation between its pictures", [] { return loom::animateFrames({"a.png", "b.png"}, 0.5); }, 15, 0.25},
};

INSTANTIATE_TEST_SUITE_P(Table, NextStep, ::testing::ValuesIn(dues), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST_F(ChangeTracking, NextStepIsNeverForAStillSceneAndAtOnceForAnUpdateEveryFrame) {
    EXPECT_EQ(loom::director().secondsToNextStep(), never);
    auto ticking = loom::Node::create();
    scene->addChild(ticking);
    ticking->scheduleUpdate();
    EXPECT_EQ(loom::director().secondsToNextStep(), 0);
    ticking->unscheduleUpdate();
    EXPECT_EQ(loom::director().secondsToNextStep(), never);
    // Actions of a node off the running scene wait with it.
    shown.outside->runAction(loom::moveTo(1, {1, 1}));
    EXPECT_EQ(loom::director().secondsToNextStep(), never);
    // The fade's overlay moves each frame, so a step is due at once even though the nodes are at
    // rest.
    loom::director().replaceSceneWithFade(loom::Scene::create(), 1);
    EXPECT_EQ(loom::director().secondsToNextStep(), 0);
    // Stopping outranks the fade in progress: no step is due while the director is stopped.
    loom::director().stopAnimation();
    EXPECT_EQ(loom::director().secondsToNextStep(), never);
}

TEST_F(ChangeTracking, SteppingTheWholeTimeToTheNextStepRunsIt) {
    bool called = false;
    shown.sprite->runAction(loom::sequence(loom::delay(2.5), loom::callback([&called] { called = true; })));
    // The sequence needs one frame to get into its delay, since before that it reports 0. About
    // 2.4833 s are then left.
    runFrames(1);
    const double due = loom::director().secondsToNextStep();
    // Just short of the due time nothing may happen; about 0.001 s is left. Stepping exactly that
    // much must run the call-back, or a loop that sleeps for the reported time would wake to no
    // effect.
    loom::director().drawFrame(due - 0.001);
    EXPECT_FALSE(called);
    loom::director().drawFrame(loom::director().secondsToNextStep());
    EXPECT_TRUE(called);
}

}  // namespace
