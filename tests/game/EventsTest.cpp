// The event script: timelines played on the game layer, the endless animations, the escape,
// and what an event leaves in the store when the app is closed in the middle of it.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EventTimelines.h"
#include "GameHarness.h"
#include "LockTags.h"
#include "loom/Particles.h"
#include "loom/Sprite.h"
#include "registry/Ids.h"

namespace {

bool near(double a, double b) { return std::abs(a - b) < 1e-3; }

class EventTest : public GameHarness {
protected:
    // A saved game standing in a main view.
    BXGame& enterAt(int room, int dir) {
        skipHowTo();
        seed(keys::lastRroomID, room);
        seed(keys::lastDirID, dir);
        BXGame& entered = enterGame();
        takeSounds();
        return entered;
    }
    // Raises the event now; sinceRaise() then counts from here.
    void raise(int event) {
        raisedAt_ = loom::director().time();
        game().playEvent(event);
    }
    // A tap on the hotspot that raises an event; sinceRaise() then counts from the tap.
    void raiseByTap(int hotspot) {
        raisedAt_ = loom::director().time();
        tapHotspot(hotspot);
    }
    double sinceRaise() const { return loom::director().time() - raisedAt_; }
    // Frames until at least `seconds` have passed since the raise.
    void runUntil(double seconds) {
        while (sinceRaise() < seconds - 1e-6) runFrames(1);
    }
    bool locked() { return intKey(keys::noTouch) == 1; }

    double raisedAt_ = 0;
};

// ---- ids the script does not know --------------------------------------------------------

TEST_F(EventTest, UnlistedIdsOnlyUnlock) {
    for (const int id : {0, int{detail_id::tapedBox}, events::first - 1, events::last + 1, 4000}) {
        SCOPED_TRACE(id);
        enterAt(0, 0);
        const DriverView before = view();
        const int actionsBefore = static_cast<int>(game().runningActionCount());
        seed(keys::noTouch, 1);

        raise(id);
        EXPECT_FALSE(locked());
        EXPECT_EQ(static_cast<int>(game().runningActionCount()), actionsBefore);
        runUntil(6.0);
        EXPECT_EQ(view().picture, before.picture);
        EXPECT_EQ(view().inventory, before.inventory);
        EXPECT_EQ(view().message, before.message);
        EXPECT_FALSE(locked());
        EXPECT_TRUE(takeSounds().empty());
    }
}

// ---- stoveSwitchOn: the stove switched on ------------------------------------------------

TEST_F(EventTest, StoveLightsTwentyOneFlamesFromRightToLeft) {
    // The stove switch, behind the stove's close view.
    enterAt(1, 1);
    tapHotspot(detail_id::livingRoom);
    tapHotspot(detail_id::stoveSwitch);
    raiseByTap(detail_id::switchStoveOn);
    ASSERT_EQ(game().raisedEvents().back(), events::stoveSwitchOn);

    struct Flame {
        double at;
        float x;
    };
    std::vector<Flame> flames;
    std::vector<std::pair<double, std::string>> sounds;
    std::optional<double> unlockedAt;
    while (sinceRaise() < 5.0) {
        runFrames(1);
        for (const std::string& sound : takeSounds()) sounds.emplace_back(sinceRaise(), sound);
        if (!unlockedAt && !locked()) unlockedAt = sinceRaise();
        const auto picture = game().currentPicture();
        if (!picture || view().picture != "d11living0.jpg") continue;
        std::size_t burning = 0;
        for (const auto& child : picture->children()) {
            if (!std::dynamic_pointer_cast<loom::ParticleSystem>(child)) continue;
            if (++burning > flames.size()) flames.push_back({sinceRaise(), child->position().x / scaleRev});
        }
    }

    ASSERT_EQ(flames.size(), 21u);
    for (std::size_t i = 0; i < flames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(flames[i].at, 0.7 + 0.1 * static_cast<double>(i))) << flames[i].at;
        EXPECT_NEAR(flames[i].x, 500.0f - 21.0f * static_cast<float>(i), 0.01f);
    }

    std::vector<double> fireLights;
    std::optional<double> loopAt;
    for (const auto& [at, sound] : sounds) {
        if (sound == "play fireLight.mp3") fireLights.push_back(at);
        if (sound == "loop fire1.mp3" && !loopAt) loopAt = at;
    }
    ASSERT_EQ(fireLights.size(), 3u);
    EXPECT_TRUE(near(fireLights[0], flames[1].at) && near(fireLights[1], flames[4].at) && near(fireLights[2], flames[7].at));
    ASSERT_TRUE(loopAt);
    EXPECT_TRUE(near(*loopAt, flames[10].at));

    // The thermometer fades in and the back button treats the screen as view 2082.
    EXPECT_EQ(view().picture, "d11galileo0.jpg");
    ASSERT_TRUE(unlockedAt);
    EXPECT_TRUE(near(*unlockedAt, 4.7));
    EXPECT_EQ(intKey(keys::lastTag), detail_id::thermometer);
}

// ---- droneFlight: the drone's flight -----------------------------------------------------

TEST_F(EventTest, DroneFlightRemovesTheMarkerAndReportsTheFallAtTheirInstants) {
    // At the drone's spot, with the powered drone selected.
    seedInventory({"p_drone5.png"});
    seed(keys::itemDrone, 1);
    enterAt(5, 3);
    tapHotspot(detail_id::droneSpot);
    ASSERT_TRUE(layerChild(blinkMarkerName));
    tapSlot(0);
    raiseByTap(detail_id::flyDrone);
    ASSERT_EQ(game().raisedEvents().back(), events::droneFlight);

    struct Moment {
        double at;
        const char* picture;
    };
    const auto expectFrames = [this](std::initializer_list<Moment> moments) {
        for (const Moment& moment : moments) {
            runUntil(moment.at);
            EXPECT_EQ(view().picture, moment.picture) << moment.at;
            EXPECT_TRUE(locked()) << moment.at;
        }
    };
    // Each row runs phases 2, 3, 1; a row's last frame gives way to the next row's first.
    expectFrames({{0.7, "d51drone12.jpg"}, {0.95, "d51drone13.jpg"}, {1.2, "d51drone22.jpg"}});

    runUntil(2.95 - frame);
    EXPECT_TRUE(layerChild(blinkMarkerName));
    runUntil(2.95);
    EXPECT_EQ(view().picture, "d51drone53.jpg");
    EXPECT_FALSE(layerChild(blinkMarkerName));

    runUntil(3.45 - frame);
    EXPECT_NE(view().message, "Something fell..");
    takeSounds();
    runUntil(3.45);
    EXPECT_EQ(view().picture, "d51drone63.jpg");
    EXPECT_EQ(view().message, "Something fell..");
    EXPECT_TRUE(played(takeSounds(), "play DropCoin.mp3"));

    // Out to row 7 and back over rows 2 and 1.
    // clang-format off: a table laid out by hand
    expectFrames({{3.7, "d51drone72.jpg"}, {3.95, "d51drone73.jpg"}, {4.2, "d51drone22.jpg"}, {4.45, "d51drone23.jpg"},
                  {4.7, "d51drone12.jpg"}, {4.95, "d51drone13.jpg"}, {5.2 - frame, "d51drone13.jpg"}});
    // clang-format on
    runUntil(5.2);
    EXPECT_EQ(view().picture, "d51drone11.jpg");
    EXPECT_FALSE(locked());
}

// ---- tapeCut: the tape cut ---------------------------------------------------------------

TEST_F(EventTest, WhileTheKnifeCutsEveryTapIsDroppedUntilTheBoxIsShownAgain) {
    seedInventory({"p_knife.png", "p_pot.png"});
    seed(keys::itemKnife, 1);
    enterAt(0, 0);
    tapHotspot(detail_id::table);
    tapSlot(0);
    raiseByTap(detail_id::tapedBox);
    ASSERT_EQ(game().raisedEvents(), std::vector<int>{events::tapeCut});
    const int taps = intKey(keys::touchCnt);
    runUntil(0.5);
    const DriverView during = view();
    tapSlot(0);
    tapButton(backTag);
    // The taped box lays no hotspot while the knife is in use: one as the box's own.
    game().setBtn(hotspot_kind::detail, 0, 0, 640, 640, detail_id::tapedBoxAgain);
    tapHotspot(detail_id::tapedBoxAgain);
    EXPECT_EQ(intKey(keys::touchCnt), taps);
    EXPECT_EQ(view().picture, during.picture);
    EXPECT_EQ(view().selected, during.selected);
    EXPECT_FALSE(view().closeup);
    EXPECT_TRUE(locked());

    runUntil(1.0);
    EXPECT_FALSE(locked());
    EXPECT_EQ(view().picture, "d00box1.jpg");
    EXPECT_EQ(view().inventory, std::vector<std::string>{"p_pot.png"});
    tapButton(backTag);
    EXPECT_EQ(intKey(keys::touchCnt), taps + 1);
}

// ---- boxKey and boxLamps: the box key, then the lamps -------------------------------------

TEST_F(EventTest, BoxStaysLockedThroughTheLampsUntilTheirLastStep) {
    // At the box behind the opened left door, with its key selected.
    seedInventory({"p_keyBox.png"});
    for (const char* flag : {keys::itemKeyBox, keys::k61LUnlock, keys::itemParts3}) seed(flag, 1);
    enterAt(6, 3);
    for (const int hotspot : {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen, detail_id::keyBox}) tapHotspot(hotspot);
    tapSlot(0);
    game().forgetRaisedEvents();
    raiseByTap(detail_id::unlockKeyBox);
    std::vector<std::string> shown;
    // Every frame up to the one before 3.5 s after the opened box (openTheBox) showed (at 2.0).
    while (sinceRaise() + frame < 5.5 - 1e-6) {
        runFrames(1);
        ASSERT_TRUE(locked()) << sinceRaise();
        if (shown.empty() || shown.back() != view().picture) shown.push_back(view().picture);
        // A tap meanwhile is dropped like every other.
        if (near(sinceRaise(), 3.0)) tapButton(backTag);
    }
    EXPECT_EQ(game().raisedEvents(), (std::vector<int>{events::boxKey, events::boxLamps}));
    runFrames(1);
    EXPECT_FALSE(locked());
    EXPECT_EQ(view().picture, "d61doorL_boxOpen.jpg");
    // The lamps light in the order of the side panel's answer 3 1 4 2 4 1, each press a
    // change of picture.
    // clang-format off: a table laid out by hand
    const std::vector<std::string> expected{
        "d61doorL_boxIn1.jpg",   "d61doorL_boxIn0.jpg",   "d61doorL_boxOpen.jpg",  "d61doorL_boxOpen4.jpg",
        "d61doorL_boxOpen2.jpg", "d61doorL_boxOpen5.jpg", "d61doorL_boxOpen3.jpg", "d61doorL_boxOpen5.jpg",
        "d61doorL_boxOpen2.jpg",
    };
    // clang-format on
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()), expected);
}

// ---- stairsDown: down the stairs ---------------------------------------------------------

TEST_F(EventTest, BackInTheAtticClimbsDownIntoRoomThreeFacingRight) {
    enterAt(4, 0);
    tapButton(backTag);
    EXPECT_EQ(game().raisedEvents(), std::vector<int>{events::stairsDown});
    EXPECT_TRUE(locked());
    wait(0.6 - 2 * frame);
    EXPECT_EQ(view().picture, "d31step2.jpg");
    runFrames(1);
    // The last stair picture and the room change share the instant; the room wins.
    EXPECT_EQ(view().picture, "31_00.jpg");
    EXPECT_EQ(game().room(), 3);
    EXPECT_EQ(game().direction(), 1);
    EXPECT_EQ(intKey(keys::lastRroomID), 3);
    EXPECT_EQ(intKey(keys::lastDirID), 1);
    EXPECT_FALSE(locked());
}

// ---- escape: the escape ------------------------------------------------------------------

// The door opens, and 2.5 s after the raise a 2 s fade through white leads to the ending.
class EscapeTest : public EventTest {
protected:
    void expectEscapeInto(const char* sceneName) {
        // The door keypad, powered, with the memo's number entered.
        seed(keys::k32PartsCorrect, 1);
        seed(keys::memo2Burn, 1);
        enterAt(3, 2);
        tapHotspot(detail_id::exitDoor);
        tapHotspot(locks::doorKeypad);
        const int firstDigitButton = firstInput(locks::doorKeypad);  // the button of digit 1
        for (const int digit : {8, 6, 4, 2, 9}) tapHotspot(firstDigitButton + digit - 1);
        const auto gameScene = loom::director().runningScene();
        raiseByTap(enterOf(locks::doorKeypad));
        ASSERT_EQ(game().raisedEvents().back(), events::escape);
        runUntil(2.0);
        EXPECT_EQ(view().message, "Escape!");
        runUntil(2.5 - frame);
        EXPECT_FALSE(loom::director().transition());
        EXPECT_TRUE(locked());
        runUntil(2.5 + 2 * frame);
        ASSERT_TRUE(loom::director().transition());
        EXPECT_EQ(loom::director().transition()->color, loom::colors::white);
        EXPECT_DOUBLE_EQ(loom::director().transition()->duration, 2.0);
        EXPECT_FALSE(locked());
        runUntil(2.5 + 2.0 + 3 * frame);
        EXPECT_FALSE(loom::director().transition());
        ASSERT_TRUE(loom::director().runningScene());
        EXPECT_NE(loom::director().runningScene(), gameScene);
        EXPECT_EQ(loom::director().runningScene()->name(), sceneName);
    }
};

TEST_F(EscapeTest, TheLinkedEndingSceneIsTheOneReached) {
    sceneLinks().ending = [] {
        auto scene = loom::Scene::create();
        scene->setName("linked ending");
        return scene;
    };
    expectEscapeInto("linked ending");
}

TEST_F(EscapeTest, AGameStoppedAfterTheDoorOpenedLeavesForTheEndingWhenEnteredAgain) {
    sceneLinks().ending = [] {
        auto scene = loom::Scene::create();
        scene->setName("linked ending");
        return scene;
    };
    seed(keys::k32PartsCorrect, 1);
    seed(keys::memo2Burn, 1);
    seed(keys::k32Clear, 1);
    enterAt(3, 2);
    ASSERT_FALSE(game().raisedEvents().empty());
    EXPECT_EQ(game().raisedEvents().back(), events::escape);
    EXPECT_TRUE(locked());
    wait(2.5 + 2.0 + 0.1);
    ASSERT_TRUE(loom::director().runningScene());
    EXPECT_EQ(loom::director().runningScene()->name(), "linked ending");
}

// ---- endless animations ------------------------------------------------------------------

TEST_F(EventTest, TheFallenBatteryMarkerGoesWithItsViewAndNeverDoubles) {
    seed(keys::k51droneFly, 1);
    enterAt(2, 2);
    const auto markers = [this] {
        const auto& children = game().children();
        return std::count_if(children.begin(), children.end(), [](const auto& child) { return child->name() == blinkMarkerName; });
    };
    ASSERT_EQ(markers(), 1);
    EXPECT_FALSE(locked());

    // Down the stairs by the hall's exit, not by the back button.
    tapHotspot(detail_id::stairsToCounter);
    wait(0.3);
    EXPECT_EQ(view().picture, "31_00.jpg");
    EXPECT_EQ(markers(), 0);

    // Back up, and the view is built again.
    tapButton(backTag);
    wait(0.3);
    EXPECT_EQ(game().viewCode(), 22);
    EXPECT_EQ(markers(), 1);
    game().makeMainView();
    EXPECT_EQ(markers(), 1);
}

TEST_F(EventTest, EndlessAnimationsUnlockAtOnceAndKeepRunning) {
    // The drone's marker: at (250, 580) of the picture, blinking from scale 0.1.
    enterAt(5, 3);
    tapHotspot(detail_id::droneSpot);
    EXPECT_FALSE(locked());
    const auto marker = layerChild(blinkMarkerName);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->zOrder(), z_order::blinkMarker);
    ASSERT_EQ(marker->children().size(), 1u);
    const auto blink = marker->children().front();
    EXPECT_NEAR(blink->position().x, 250 * scaleRev, 0.01f);
    EXPECT_NEAR(blink->position().y, 580 * scaleRev, 0.01f);
    wait(0.5 - frame);
    EXPECT_NEAR(blink->scaleX(), 0.0f, 1e-4f);
    wait(1.25);
    EXPECT_NEAR(blink->scaleX(), 0.1f, 1e-4f);

    // The stove fire of the main view cycles its four frames, 0.1 s each, in the picture.
    freshStore();
    seed(keys::k11StoveOn, 1);
    enterAt(1, 1);
    EXPECT_FALSE(locked());
    const auto picture = game().currentPicture();
    ASSERT_TRUE(picture);
    loom::Ref<loom::Sprite> fire;
    for (const auto& child : picture->children()) {
        auto sprite = std::dynamic_pointer_cast<loom::Sprite>(child);
        if (sprite && sprite->pictureName().starts_with("11d_0")) fire = sprite;
    }
    ASSERT_TRUE(fire);
    EXPECT_NEAR(fire->position().x, 320 * scaleRev, 0.01f);
    std::vector<std::string> frames;
    wait(0.05);
    for (int step = 0; step < 5; ++step) {
        frames.push_back(fire->pictureName());
        wait(0.1);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"11d_01.png", "11d_02.png", "11d_03.png", "11d_04.png", "11d_01.png"}));
}

// ---- closing the app in the middle of an event -------------------------------------------

// The way to a place where an item is used and what a game entered again must find in the
// store, whenever the event that follows was cut short.
struct Interrupted {
    int event;
    int room, dir;
    std::vector<std::string> carried;
    std::map<std::string, int> flags;  // what the house needs for the way there
    std::vector<int> wayThere;         // hotspots tapped from the main view
    int itemSlot;                      // the item then selected
    int useAt;                         // and the hotspot tapped with it, which raises the event
    std::vector<std::string> carriedAfter;
    std::map<std::string, int> flagsAfter;
    const char* handedOver;     // nullptr: nothing
    std::vector<double> steps;  // the instants of the event's steps
    double handOverAt = 0;
};

// clang-format off: a table laid out by hand
const Interrupted interruptedEvents[] = {
    {.event = events::tapeCut, .room = 0, .dir = 0,
     .carried = {"p_pot.png", "p_knife.png"}, .flags = {{"_knife", 1}},
     .wayThere = {detail_id::table}, .itemSlot = 1, .useAt = detail_id::tapedBox,
     .carriedAfter = {"p_pot.png"}, .flagsAfter = {{"00tapeCut", 1}},
     .handedOver = nullptr, .steps = {0.0, 0.6, 1.0}},
    {.event = events::memoRevealed, .room = 1, .dir = 1,
     .carried = {"p_knife.png", "p_memo2.png"}, .flags = {{"_memo1", 1}, {"11StoveOn", 1}},
     .wayThere = {detail_id::livingRoom}, .itemSlot = 1, .useAt = detail_id::memoToFire,
     .carriedAfter = {"p_knife.png", "p_memo3.png"}, .flagsAfter = {{"memo2Burn", 1}, {"_memo3", 1}},
     .handedOver = "p_memo3.png", .steps = {0.0, 1.0}, .handOverAt = 1.0},
    {.event = events::potFilled, .room = 1, .dir = 3,
     .carried = {"p_water.png", "p_pot.png"}, .flags = {{"_pot", 1}, {"d13BulbOpen", 1}},
     .wayThere = {detail_id::kitchenCounter, detail_id::sink, detail_id::sinkRunning}, .itemSlot = 1, .useAt = detail_id::runningTap,
     .carriedAfter = {"p_water.png", "p_pot2.png"}, .flagsAfter = {{"d13PotWaterFilled", 1}, {"_pot2", 1}},
     .handedOver = "p_pot2.png", .steps = {0.0, 1.0}, .handOverAt = 1.0},
    {.event = events::waterBoiled, .room = 1, .dir = 3,
     .carried = {"p_pot2.png"}, .flags = {{"_pot", 1}, {"d13PotWaterFilled", 1}, {"_pot2", 1}, {"13rangeOn", 1}},
     .wayThere = {detail_id::kitchenCounter, detail_id::cookerOn}, .itemSlot = 0, .useAt = detail_id::boilWater,
     .carriedAfter = {"p_pot3.png"}, .flagsAfter = {{"13PotWaterBoiled", 1}, {"_pot3", 1}},
     .handedOver = "p_pot3.png", .steps = {0.1, 0.6, 1.0, 2.6}, .handOverAt = 2.6},
    {.event = events::pitcherFilled, .room = 1, .dir = 3,
     .carried = {"p_pot3.png", "p_knife.png", "p_water.png"}, .flags = {{"_water", 1}, {"d13BulbOpen", 1}},
     .wayThere = {detail_id::kitchenCounter, detail_id::sink, detail_id::sinkRunning}, .itemSlot = 2, .useAt = detail_id::runningTap,
     .carriedAfter = {"p_pot3.png", "p_knife.png", "p_water2.png"},
     .flagsAfter = {{"31FlowerPotWaterFilled", 1}, {"_water2", 1}},
     .handedOver = "p_water2.png", .steps = {0.0, 1.0}, .handOverAt = 1.0},
    // The last part goes in: the event records the complete panel only at 0.6 s.
    {.event = events::partsPanelComplete, .room = 3, .dir = 2,
     .carried = {"p_parts2.png"},
     .flags = {{"_parts1", 1}, {"_parts2", 1}, {"_parts3", 1}, {"_parts4", 1}, {"d32P0", 3}, {"d32P1", 1}, {"d32P2", 4}},
     .wayThere = {detail_id::exitDoor, locks::partsPanel}, .itemSlot = 0, .useAt = input(locks::partsPanel, 3),
     .carriedAfter = {}, .flagsAfter = {{"d32P3", 2}, {"32PartsCorrect", 1}},
     .handedOver = nullptr, .steps = {0.1, 0.6, 1.6}},
};
// clang-format on

class InterruptedEventTest : public EventTest {
protected:
    // On a fresh store: walks to the place, selects the item and taps where it is used.
    void raiseFrom(const Interrupted& interrupted) {
        freshStore();
        seedInventory(interrupted.carried);
        for (const auto& [key, value] : interrupted.flags) seed(key.c_str(), value);
        enterAt(interrupted.room, interrupted.dir);
        for (const int hotspot : interrupted.wayThere) tapHotspot(hotspot);
        tapSlot(interrupted.itemSlot);
        game().forgetRaisedEvents();
        raiseByTap(interrupted.useAt);
        ASSERT_EQ(game().raisedEvents(), std::vector<int>{interrupted.event});
    }
    void expectSaved(const Interrupted& interrupted) {
        EXPECT_EQ(saved().getPartsArray(), interrupted.carriedAfter);
        for (const auto& [key, value] : interrupted.flagsAfter) EXPECT_EQ(intKey(key.c_str()), value) << key;
    }
};

TEST_F(InterruptedEventTest, ClosedAtAnyStepTheItemsAndOutcomeAreSaved) {
    for (const Interrupted& interrupted : interruptedEvents) {
        // In the frame of the tap, and just before and just after each step.
        std::vector<double> closings{frame};
        for (const double at : interrupted.steps) {
            if (at > frame) closings.push_back(at - frame);
            if (at > 0) closings.push_back(at);
        }
        for (const double closedAt : closings) {
            SCOPED_TRACE(testing::Message() << interrupted.event << " closed at " << closedAt);
            raiseFrom(interrupted);
            runUntil(closedAt);

            // The app closes: the scene goes, a new one is built from the same store.
            enterGame();
            expectSaved(interrupted);
            EXPECT_FALSE(locked());
            EXPECT_FALSE(view().closeup);
            // The item the event gave is there to be used: selecting it works.
            if (interrupted.handedOver) {
                const int slot = static_cast<int>(interrupted.carriedAfter.size()) - 1;
                tapSlot(slot);
                EXPECT_EQ(stringKey(keys::selectedParts), interrupted.handedOver);
            }
        }
    }
}

TEST_F(InterruptedEventTest, RunToTheEndTheItemIsHandedOverOnceAtItsInstant) {
    for (const Interrupted& interrupted : interruptedEvents) {
        if (!interrupted.handedOver) continue;
        SCOPED_TRACE(interrupted.event);
        raiseFrom(interrupted);
        const double handOverAt = interrupted.handOverAt;
        runUntil(handOverAt - frame);
        EXPECT_FALSE(view().closeup);
        takeSounds();
        runUntil(handOverAt);
        EXPECT_EQ(view().closeup, interrupted.handedOver);
        EXPECT_EQ(view().showing, static_cast<int>(interrupted.carriedAfter.size()) - 1);
        EXPECT_TRUE(played(takeSounds(), "play decision4.mp3"));
        EXPECT_FALSE(locked());
        runUntil(4.0);
        expectSaved(interrupted);
    }
}

TEST_F(InterruptedEventTest, TheTapeStaysCutWhenTheAppClosesBeforeTheBoxIsShownAgain) {
    raiseFrom(interruptedEvents[0]);
    runUntil(0.6);
    enterGame();
    tapHotspot(detail_id::table);
    tapHotspot(detail_id::tapedBox);
    EXPECT_EQ(view().picture, "d00box1.jpg");
    EXPECT_EQ(hotspotTags(), std::vector<int>{detail_id::openBox});
}

// Not an event, but the same promise: the drone shows its in-between picture for a second
// after the battery goes in, and nothing accepts that picture.
TEST_F(InterruptedEventTest, ClosedWhileTheDronePowersUpItResumesPowered) {
    seedInventory({"p_battery.png", "p_drone3.png"});
    enterAt(5, 3);
    tapSlot(1);
    tapSlot(1);  // the drone's close-up
    tapSlot(0);  // the battery, selected under it
    const auto closeUp = layerChild(layer_names::closeUp);
    ASSERT_TRUE(closeUp);
    constexpr int pictureButtonTag = 6;
    tapNode(*closeUp->childByTag(pictureButtonTag));
    ASSERT_EQ(view().inventory, std::vector<std::string>{"p_drone4.png"});
    wait(0.5);

    enterGame();
    EXPECT_EQ(view().inventory, std::vector<std::string>{"p_drone5.png"});
}

// ---- every scheduled timeline, step by step ----------------------------------------------

// What a timeline shows and plays, at the instant of each step: pictures that replace the
// view, pictures and effects laid into it, sounds, messages, the music volume and the unlock.
struct Observed {
    double at;
    std::string what;
};

struct TimelineCase {
    int event;
    int room, dir;
    int from;                                        // the view the event is raised in; 0: the main view
    std::vector<std::pair<const char*, int>> flags;  // as the raiser left them
    std::vector<Observed> expected;
};

// clang-format off: a table laid out by hand
const TimelineCase timelineCases[] = {
    {.event = events::tapeCut, .room = 0, .dir = 0, .from = detail_id::tapedBox, .flags = {},
     .expected = {{0.0, "lays p_knife2.png"}, {0.0, "play button25.mp3"}, {0.6, "play tapeCut2.mp3"},
                  {1.0, "picture d00box1.jpg"}, {1.0, "message cut the tape."}, {1.0, "unlock"}}},
    {.event = events::lightsOn, .room = 0, .dir = 0, .from = locks::lightPanel, .flags = {{"00tapeCut", 1}, {"01lightOn", 1}},
     .expected = {{0.1, "play button25.mp3"}, {0.5, "picture 00_00.jpg"}, {1.0, "picture 00_10.jpg"},
                  {1.0, "play LightSwitch5.mp3"}, {1.0, "unlock"}}},
    {.event = events::entranceDoors, .room = 0, .dir = 0, .from = locks::doorSwitches, .flags = {{"01lightOn", 1}, {"01Open", 1}},
     .expected = {{0.1, "play button25.mp3"}, {0.5, "picture d01doors.jpg"}, {0.5, "play mekaGeMoter2s.mp3"},
                  {1.0, "lays d01doors2.jpg"}, {1.5, "lays d01doors3.jpg"}, {1.5, "music volume 0.1"}, {2.0, "lays d01doors4.jpg"},
                  {2.0, "play bootsMoveRoom1.mp3"}, {2.5, "picture 10.jpg"}, {2.5, "play bootsMoveRoom2.mp3"},
                  {2.5, "unlock"}}},
    {.event = events::memoRevealed, .room = 1, .dir = 1, .from = detail_id::livingRoom, .flags = {{"11StoveOn", 1}, {"memo2Burn", 1}},
     .expected = {{0.0, "lays p_memo2.png"}, {0.0, "play button25.mp3"}, {1.0, "play decision4.mp3"},
                  {1.0, "message It is written as 86429."}, {1.0, "unlock"}}},
    {.event = events::valveOpened, .room = 1, .dir = 3, .from = detail_id::valveCupboardAgain, .flags = {{"d13BulbOpen", 1}},
     .expected = {{0.1, "picture d13BulbDoorOpenWrench0.jpg"}, {0.1, "play goPiece1.mp3"},
                  {1.0, "picture d13BulbDoorOpenWrench1.jpg"}, {1.0, "play doorknob1.mp3"},
                  {2.0, "picture d13BulbDoorOpen1.jpg"}, {2.0, "unlock"}}},
    {.event = events::potFilled, .room = 1, .dir = 3, .from = detail_id::runningTap, .flags = {{"d13BulbOpen", 1}, {"d13PotWaterFilled", 1}},
     .expected = {{0.0, "picture d13sinkWaterPot.jpg"}, {1.0, "picture d13sink.jpg"}, {1.0, "stopall"},
                  {1.0, "play decision4.mp3"}, {1.0, "message put water in the pot."}, {1.0, "unlock"}}},
    {.event = events::waterBoiled, .room = 1, .dir = 3, .from = locks::cookerDials, .flags = {{"13rangeOn", 1}, {"13PotWaterBoiled", 1}},
     .expected = {{0.1, "lays d13rangeOnPot.png"}, {0.6, "play boilWater.mp3"}, {1.0, "particles at 320 400"},
                  {2.6, "play decision4.mp3"}, {2.6, "message boiled the pot water."}, {2.6, "unlock"}}},
    {.event = events::dishwasher, .room = 1, .dir = 3, .from = detail_id::washer, .flags = {},
     .expected = {{0.0, "picture d13washerOn.jpg"}, {0.0, "play ElectronicBeep.mp3"}, {0.1, "play dishWaher.mp3"},
                  {3.0, "picture d13washer.jpg"}, {3.0, "unlock"}}},
    {.event = events::chainUnlocked, .room = 3, .dir = 1, .from = detail_id::chain, .flags = {{"31ChainUnlock", 1}},
     .expected = {{0.1, "picture d31chain2.jpg"}, {0.1, "play insert02.mp3"}, {1.1, "picture d31chain3.jpg"},
                  {1.1, "play keyUnlock03.mp3"}, {2.1, "picture d31chain1.jpg"}, {2.1, "play DropChain.mp3"},
                  {3.1, "picture 31_10.jpg"}, {3.1, "unlock"}}},
    {.event = events::pitcherFilled, .room = 1, .dir = 3, .from = detail_id::runningTap, .flags = {{"d13BulbOpen", 1}, {"31FlowerPotWaterFilled", 1}},
     .expected = {{0.0, "picture d13sinkWaterFlowerPot.jpg"}, {1.0, "picture d13sink.jpg"}, {1.0, "stopall"},
                  {1.0, "play decision4.mp3"}, {1.0, "message put water in a jug."}, {1.0, "unlock"}}},
    {.event = events::flowerBlooms, .room = 3, .dir = 1, .from = detail_id::flowerPot, .flags = {{"31Flowered", 1}},
     .expected = {{0.1, "play button25.mp3"}, {0.6, "picture d31flower2.jpg"}, {0.6, "play WaterFill1s.mp3"},
                  {1.6, "picture d31flower0.jpg"}, {2.1, "lays d31flower1.jpg"}, {2.1, "play Magic19s.mp3"},
                  {3.1, "unlock"}}},
    {.event = events::partsPanelComplete, .room = 3, .dir = 2, .from = locks::partsPanel, .flags = {},
     .expected = {{0.1, "play button25.mp3"}, {0.6, "picture d32doorUp0.jpg"}, {0.6, "lays d32dor00.png"},
                  {0.6, "lays d32dor10.png"}, {0.6, "lays d32dor20.png"}, {0.6, "lays d32dor30.png"},
                  {1.6, "picture d32doorUp1.jpg"}, {1.6, "lays d32dor00.png"}, {1.6, "lays d32dor10.png"},
                  {1.6, "lays d32dor20.png"}, {1.6, "lays d32dor30.png"}, {1.6, "play ElectronicBeep.mp3"},
                  {1.6, "unlock"}}},
    {.event = events::doorToRoom6, .room = 5, .dir = 0, .from = 0, .flags = {{"50doorUnlock", 1}},
     .expected = {{0.1, "play keyIn1.mp3"}, {0.6, "picture d50open.jpg"}, {1.6, "picture d50open2.jpg"},
                  {1.6, "play doorOpen06.mp3"}, {2.6, "picture d50open3.jpg"}, {2.6, "play bootsMoveRoom1.mp3"},
                  {3.1, "picture 60.jpg"}, {3.1, "play bootsMoveRoom2.mp3"}, {3.1, "unlock"}}},
    {.event = events::drawerBattery, .room = 5, .dir = 3, .from = detail_id::batterySlotFilled, .flags = {{"51btnSet", 1}},
     .expected = {{0.1, "picture d51drawerBtnBattery03.jpg"}, {0.1, "play BatteryInset.mp3"},
                  {1.0, "picture d51drawerBtnBattery.jpg"}, {1.0, "play ElectronicBeep.mp3"},
                  {2.0, "picture d51drawerBtn1.jpg"}, {2.0, "unlock"}}},
    {.event = events::stairsUp, .room = 3, .dir = 1, .from = 0, .flags = {{"31ChainUnlock", 1}},
     .expected = {{0.0, "picture d31step1.jpg"}, {0.0, "play bootsWalk_01.mp3"}, {0.3, "picture d31step2.jpg"},
                  {0.3, "play bootsWalk_01.mp3"}, {0.6, "picture d31step3.jpg"}, {0.6, "play bootsWalk_01.mp3"},
                  {0.9, "picture 40.jpg"}, {0.9, "play bootsWalk_01.mp3"}, {0.9, "unlock"}}},
    {.event = events::escape, .room = 3, .dir = 2, .from = locks::doorKeypad, .flags = {{"32PartsCorrect", 1}, {"memo2Burn", 1}},
     .expected = {{0.5, "play digUnlock.mp3"}, {0.5, "message Unlocked !"}, {1.0, "lays d32doorUpOpen.jpg"},
                  {1.0, "message The door opens!"}, {1.5, "lays d32doorUpOpen2.jpg"}, {1.5, "play doorOpen1.mp3"},
                  {2.0, "lays d32doorUpOpen3.jpg"}, {2.0, "play door-open1_01.mp3"}, {2.0, "message Escape!"},
                  {2.5, "unlock"}}},
};
// clang-format on

class TimelineTest : public EventTest {
protected:
    // Everything new in the view, frame by frame, until the instant of the last step.
    std::vector<Observed> observe(int event, double until) {
        std::vector<Observed> seen;
        std::vector<loom::Ref<loom::Node>> laid;  // held, so that no new node can reuse an address
        const auto noteLaid = [&](bool report) {
            const loom::Ref<loom::Node> picture = game().currentPicture();
            if (!picture) return;
            for (const loom::Ref<loom::Node>& child : picture->children()) {
                if (std::find(laid.begin(), laid.end(), child) != laid.end()) continue;
                laid.push_back(child);
                if (!report) continue;
                if (const auto sprite = std::dynamic_pointer_cast<loom::Sprite>(child))
                    seen.push_back({sinceRaise(), "lays " + sprite->pictureName()});
                else if (std::dynamic_pointer_cast<loom::ParticleSystem>(child))
                    seen.push_back({sinceRaise(), "particles at " + std::to_string(std::lround(child->position().x / scaleRev)) + " " +
                                                      std::to_string(std::lround(child->position().y / scaleRev))});
            }
        };
        noteLaid(false);
        std::string picture = view().picture, message = view().message;
        float music = loom::director().sound().musicVolume();
        raise(event);
        while (sinceRaise() < until - 1e-6) {
            runFrames(1);
            const DriverView shown = view();
            if (shown.picture != picture) seen.push_back({sinceRaise(), "picture " + (picture = shown.picture)});
            noteLaid(true);
            for (std::string& sound : takeSounds()) seen.push_back({sinceRaise(), sound.starts_with("play ") ? sound : "stopall"});
            if (shown.message != message) seen.push_back({sinceRaise(), "message " + (message = shown.message)});
            if (const float now = loom::director().sound().musicVolume(); now != music) {
                std::ostringstream volume;
                volume << "music volume " << (music = now);
                seen.push_back({sinceRaise(), volume.str()});
            }
        }
        if (!locked()) seen.push_back({until, "unlock"});
        return seen;
    }
};

TEST_F(TimelineTest, EveryTimelineShowsAndPlaysEachStepAtItsInstant) {
    for (const TimelineCase& c : timelineCases) {
        SCOPED_TRACE(c.event);
        freshStore();
        for (const auto& [key, value] : c.flags) seed(key, value);
        enterAt(c.room, c.dir);
        if (c.from) game().makeDetailView(c.from);
        runFrames(1);
        takeSounds();
        const std::vector<Observed> seen = observe(c.event, c.expected.back().at);
        std::ostringstream shown;
        for (const Observed& step : seen) shown << step.at << " " << step.what << "\n";
        ASSERT_EQ(seen.size(), c.expected.size()) << shown.str();
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].what, c.expected[i].what) << shown.str();
            // A step runs in the first frame at or after its instant.
            EXPECT_GE(seen[i].at, c.expected[i].at - 1e-6) << seen[i].what;
            EXPECT_LT(seen[i].at, c.expected[i].at + frame + 1e-6) << seen[i].what;
        }
    }
}

// ---- what moves: the knife, the memo, the clouds, the fire of the close view, the marker --

struct PathCase {
    int event;
    int room, dir;
    int from;  // the view built first (0: the main view); it may raise the event itself
    std::vector<std::pair<const char*, int>> flags;
    const char* sprite;  // the picture of the sprite followed
    struct Sample {
        double at;
        float x, y, scale;
        float tolerance;  // in design units: how far one frame moves it
    };
    std::vector<Sample> samples;
};

// clang-format off: a table laid out by hand
const PathCase pathCases[] = {
    // Stays, slides down onto the tape, stays, slides right along it.
    {.event = events::tapeCut, .room = 0, .dir = 0, .from = detail_id::tapedBox, .flags = {}, .sprite = "p_knife2.png",
     .samples = {{0.1, 290, 10, 0.8f, 0.5f}, {0.6, 290, 82, 0.8f, 0.5f}, {0.85, 460, 82, 0.8f, 20}}},
    // Drawn to the fire while shrinking, then held there.
    {.event = events::memoRevealed, .room = 1, .dir = 1, .from = detail_id::livingRoom, .flags = {{"11StoveOn", 1}, {"memo2Burn", 1}},
     .sprite = "p_memo2.png", .samples = {{0.0, 320, 50, 0.5f, 6}, {0.25, 320, 125, 0.35f, 6}, {0.75, 320, 200, 0.2f, 0.5f}}},
    // Drifts from the right to the left in 15 s, and again.
    {.event = events::windowClouds, .room = 4, .dir = 0, .from = detail_id::atticWindow, .flags = {}, .sprite = "cloud2.png",
     .samples = {{0.0, 1300, 500, 1.0f, 4}, {7.5, 150, 500, 1.0f, 4}, {22.5, 150, 500, 1.0f, 8}}},
    // The stove's fire in its close view, back on its first frame after four.
    {.event = events::stoveFireClose, .room = 1, .dir = 1, .from = detail_id::livingRoom, .flags = {{"11StoveOn", 1}},
     .sprite = "d11fire_sq01.png", .samples = {{0.0, 320, 320, 1.0f, 0.01f}, {0.45, 320, 320, 1.0f, 0.01f}}},
};
// clang-format on

TEST_F(EventTest, WhatMovesFollowsItsPath) {
    for (const PathCase& c : pathCases) {
        SCOPED_TRACE(c.sprite);
        freshStore();
        for (const auto& [key, value] : c.flags) seed(key, value);
        enterAt(c.room, c.dir);
        raisedAt_ = loom::director().time();
        if (c.from) game().makeDetailView(c.from);
        const auto& raised = game().raisedEvents();
        if (std::find(raised.begin(), raised.end(), c.event) == raised.end()) raise(c.event);
        for (const PathCase::Sample& sample : c.samples) {
            SCOPED_TRACE(sample.at);
            runUntil(std::max(sample.at, frame));
            loom::Ref<loom::Sprite> followed;
            for (const auto& child : game().currentPicture()->children())
                if (auto sprite = std::dynamic_pointer_cast<loom::Sprite>(child); sprite && sprite->pictureName() == c.sprite) followed = sprite;
            ASSERT_TRUE(followed);
            EXPECT_NEAR(followed->position().x / scaleRev, sample.x, sample.tolerance);
            EXPECT_NEAR(followed->position().y / scaleRev, sample.y, sample.tolerance);
            EXPECT_NEAR(followed->scaleX(), sample.scale, 0.02f);
        }
    }
}

TEST_F(EventTest, TheWindowFrameLiesOverTheClouds) {
    enterAt(4, 0);
    game().makeDetailView(detail_id::atticWindow);
    std::vector<std::string> laid;
    for (const auto& child : game().currentPicture()->children())
        if (auto sprite = std::dynamic_pointer_cast<loom::Sprite>(child)) laid.push_back(sprite->pictureName());
    EXPECT_EQ(laid, (std::vector<std::string>{"cloud2.png", "d40window.png"}));
}

TEST_F(EventTest, TheFallenBatteryMarkerCoversThePictureAreaOnTheGameLayer) {
    seed(keys::k51droneFly, 1);
    enterAt(2, 2);
    const auto holder = std::dynamic_pointer_cast<loom::Sprite>(layerChild(blinkMarkerName));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pictureName(), "blank.png");
    EXPECT_EQ(holder->zOrder(), 1004);
    EXPECT_FLOAT_EQ(holder->anchor().x, 0);
    EXPECT_FLOAT_EQ(holder->anchor().y, 0);
    EXPECT_FLOAT_EQ(holder->position().x, 0);
    EXPECT_FLOAT_EQ(holder->position().y, 190);
    EXPECT_FLOAT_EQ(holder->scaleX(), 640.0f / 750.0f);
    ASSERT_EQ(holder->children().size(), 1u);
    const auto blink = std::dynamic_pointer_cast<loom::Sprite>(holder->children().front());
    ASSERT_TRUE(blink);
    EXPECT_EQ(blink->pictureName(), "blink.png");
    EXPECT_NEAR(blink->position().x, 550 * scaleRev, 0.01f);
    EXPECT_NEAR(blink->position().y, 100 * scaleRev, 0.01f);
    // From nothing to 0.1 in a quarter second, back in another, then a second's rest.
    EXPECT_LT(blink->scaleX(), 0.01f);
    wait(0.25);
    EXPECT_NEAR(blink->scaleX(), 0.1f, 0.01f);
    wait(0.25);
    EXPECT_NEAR(blink->scaleX(), 0.0f, 0.01f);
    wait(0.9);
    EXPECT_NEAR(blink->scaleX(), 0.0f, 1e-4f);
    wait(0.35);
    EXPECT_NEAR(blink->scaleX(), 0.1f, 0.01f);
}

}  // namespace
