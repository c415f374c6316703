// The detail view engine: its common first steps, item checks at build time, action ids,
// delayed continuations, and the soundness of the assembled catalogue.
#include "GameHarness.h"
#include "LockTags.h"
#include "TestLists.h"
// The catalogue's own header, for its self-check; it is internal to the game library.
#include "DetailCatalogue.h"
#include "registry/Ids.h"

namespace {

class DetailEngineTest : public GameHarness {
protected:
    // Room and direction go into the store first, because enterGame resumes the saved game there.
    // enterRoom(1, 3) thus stands in the view 13.jpg, which is where the back button leads when
    // the last tag has no parent view.
    void enterRoom(int room, int dir, const std::vector<std::string>& inventory = {}) {
        seed(keys::lastRroomID, room);
        seed(keys::lastDirID, dir);
        seedInventory(inventory);
        skipHowTo();
        enterGame();
    }
    // Also used after ids that build nothing, since these buttons belong to the engine's common
    // steps and not to the content of a view.
    void expectDetailButtons() {
        EXPECT_FALSE(view().leftVisible);
        EXPECT_FALSE(view().rightVisible);
        EXPECT_TRUE(view().backVisible);
        EXPECT_EQ(game().viewKind(), ViewKind::detail);
    }
};

TEST_F(DetailEngineTest, ContentIdsAreUniqueAndItemsLieUnderTheirPickUpTags) {
    EXPECT_TRUE((detail_views::catalogueProblems()).empty());
}

// The house has exactly these detail ids, views and action ids alike; every other number of
// the id space does only the common first steps.
TEST_F(DetailEngineTest, TheCatalogueHoldsEveryDetailIdOfTheHouseAndNoOther) {
    const Ints rooms01{detail_id::tapedBox, detail_id::tapedBoxAgain, detail_id::openBox, detail_id::entranceLights, locks::lightPanel, detail_id::plate, detail_id::table, detail_id::hallFruit, locks::doorSwitches, detail_id::entranceDoors, locks::pictureFrames, detail_id::movedPicture, detail_id::leftDrawer, locks::drawerLDials, detail_id::leftDrawerOpen,
                       detail_id::rightDrawer, locks::drawerRButtons, detail_id::rightDrawerOpen, detail_id::livingFruit, detail_id::livingRoom, detail_id::wineCellar, detail_id::book, detail_id::thermometer, detail_id::memoToFire, detail_id::stoveSwitch, detail_id::switchStoveOn, detail_id::toTheHall, detail_id::leftCupboard, detail_id::leftCupboardLeftOpen, locks::doorLButtons,
                       detail_id::leftCupboardRightOpen, detail_id::cupboardDish, detail_id::kitchenCounter, locks::cookerDials, detail_id::cookerOn, detail_id::boilWater, detail_id::sink, detail_id::sinkRunning, detail_id::sinkDry, detail_id::runningTap, detail_id::valveDoor, detail_id::valveCupboard, detail_id::valveCupboardAgain, detail_id::openValve, detail_id::cocoaCup,
                       detail_id::fillCup, detail_id::washer, detail_id::runWasher, detail_id::washerInside, detail_id::washerInsideAgain, detail_id::loadWasher, detail_id::washedDishes, detail_id::rightCupboard, locks::doorRLSwitches, detail_id::rightCupboardLeftOpen, locks::doorRRDials, detail_id::plateShelf, detail_id::plateShelfAgain, detail_id::dialCard};
    const Ints rooms26{detail_id::stairsToCounter, detail_id::stairsToExitDoor, detail_id::chain, detail_id::unlockChain, detail_id::counter, detail_id::painting, detail_id::counterDoors, locks::counterLDials, detail_id::counterLeftOpen, locks::counterRButtons, detail_id::counterRightOpen, detail_id::flowerPot, detail_id::climbTheStairs, detail_id::stairwellLights,
                       detail_id::exitDoor, locks::doorKeypad, locks::partsPanel, detail_id::atticWindow, detail_id::toTheDroneRoom, detail_id::studyDoor, detail_id::droneSpot, detail_id::flyDrone, detail_id::drawerChest, locks::drawerButtons, detail_id::topDrawerOpen, detail_id::batterySlot, detail_id::batterySlotFilled, detail_id::insertBattery,
                       detail_id::bottomDrawerOpen, detail_id::sideTable, detail_id::sideTableOpen, detail_id::sideTableAgain, locks::sideButtons, detail_id::sideBoxOpen, detail_id::wall, detail_id::leftDoor, locks::doorLDigits, detail_id::leftDoorOpen, detail_id::markCards, detail_id::keyBox, detail_id::unlockKeyBox, detail_id::openTheBox,
                       locks::doorLDLetters, detail_id::leftLowerDoorOpen, detail_id::wine, detail_id::fireplace, detail_id::rightDoor, locks::doorRDials, detail_id::rightDoorOpen, detail_id::rightDoorMark, locks::doorRDDials, detail_id::rightLowerDoorOpen, detail_id::logs, detail_id::chair, detail_id::movedChair, detail_id::fruitBowl};
    // Counts the entries of both lists before comparing: an id added to the house changes this
    // number as well as a list.
    ASSERT_EQ(rooms01.size() + rooms26.size(), 115u);
    for (int id = pickup_tag::battery; id <= detail_id::fruitBowl; ++id) {
        SCOPED_TRACE(id);
        // Compared in both directions: a listed id without content fails, and so does content
        // under an id that is in neither list. Both ends of the loop belong to the tested range.
        EXPECT_EQ(detail_views::hasContent(id), contains(rooms01, id) || contains(rooms26, id));
    }
}

TEST_F(DetailEngineTest, OpeningTheBoxWithTheKnifeSelectedCutsTheTapeAtOnce) {
    enterRoom(0, 0, {"p_knife.png"});
    // Selected before the table is opened: the selection survives the way from the main view to
    // the table and on to the box, where it decides what the tap does.
    tapSlot(0);
    tapHotspot(detail_id::table);
    EXPECT_EQ(view().picture, "d00table.jpg");
    const int taps = intKey(keys::touchCnt);

    tapHotspot(detail_id::tapedBox);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::tapedBox);
    EXPECT_EQ(intKey(keys::touchCnt), taps + 1);
    EXPECT_EQ(view().picture, "d00box0.jpg");
    // The knife and its selection go in the same step that raises the event, not when the box is
    // shown open a second later, so a game closed in between does not bring the knife back.
    EXPECT_TRUE(contains(game().raisedEvents(), events::tapeCut));
    EXPECT_TRUE((view().inventory).empty());
    EXPECT_EQ(stringKey(keys::selectedParts), "");
    expectDetailButtons();

    wait(1.0);  // the event cuts the tape and rebuilds the box, which now opens
    EXPECT_EQ(view().picture, "d00box1.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::openBox}));
    EXPECT_EQ(view().message, "cut the tape.");
}

TEST_F(DetailEngineTest, TheTapedBoxRefusesWithoutTheKnife) {
    enterRoom(0, 0, {"p_pot.png"});
    tapSlot(0);  // the wrong item
    tapHotspot(detail_id::table);
    tapHotspot(detail_id::tapedBox);
    EXPECT_TRUE((game().raisedEvents()).empty());
    // The refusing box lays a hotspot with an id of its own, so that a second tap plays the
    // refusal sound instead of entering the box again.
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::tapedBoxAgain}));
    takeSounds();

    tapHotspot(detail_id::tapedBoxAgain);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::tapedBoxAgain);
    EXPECT_TRUE(played(takeSounds(), "play dontOpen03.mp3"));
    EXPECT_EQ(view().inventory, (Strings{"p_pot.png"}));

    // The last tag is tapedBoxAgain here, and the way back from it leads to the table, not to the
    // main view.
    tapButton(backTag);
    EXPECT_EQ(view().picture, "d00table.jpg");
}

TEST_F(DetailEngineTest, AnActionIdWithoutItsItemKeepsTheViewAndBecomesTheLastTag) {
    enterRoom(1, 3);
    game().makeDetailView(detail_id::cocoaCup);
    // Left on screen on purpose: the empty message below then shows that the common steps cleared
    // it although no view was built.
    game().makeText("残り", "left over");
    tapHotspot(detail_id::fillCup);
    // The last tag moves on to the action id while picture and hotspots stay the cup's. The back
    // button goes by the last tag, which is why it ends in the main view below.
    EXPECT_EQ(intKey(keys::lastTag), detail_id::fillCup);
    EXPECT_EQ(view().picture, "d13cup0.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::fillCup}));
    EXPECT_EQ(view().message, "");
    expectDetailButtons();

    tapButton(backTag);  // detail_id::fillCup has no parent view
    EXPECT_EQ(view().picture, "13.jpg");
}

TEST_F(DetailEngineTest, AnIdWithoutContentDoesOnlyTheCommonSteps) {
    enterRoom(0, 0);
    tapHotspot(detail_id::table);
    game().makeText("残り", "left over");
    game().makeDetailView(input(locks::lightPanel, 0));  // a lock input tag, never a view
    EXPECT_EQ(view().picture, "d00table.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::plate, detail_id::hallFruit, detail_id::tapedBox}));
    EXPECT_EQ(intKey(keys::lastTag), input(locks::lightPanel, 0));
    EXPECT_EQ(view().message, "");
    expectDetailButtons();
}

TEST_F(DetailEngineTest, TapsAreDroppedUncountedWhileAnEventRuns) {
    enterRoom(0, 0);
    tapHotspot(detail_id::table);
    const int taps = intKey(keys::touchCnt);
    // Sets the lock straight in the store, as a running event would. The tap is turned away before
    // it is counted or recorded, so the counter and the last tag keep their values from the tap on
    // the table.
    seed(keys::noTouch, 1);
    tapHotspot(detail_id::tapedBox);
    EXPECT_EQ(view().picture, "d00table.jpg");
    EXPECT_EQ(intKey(keys::touchCnt), taps);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::table);
}

TEST_F(DetailEngineTest, TakingTheFallenBatteryRemovesItsBlinkingMarker) {
    seed(keys::k51droneFly, 1);
    enterRoom(2, 2);
    ASSERT_TRUE(layerChild(blinkMarkerName));
    tapHotspot(pickup_tag::lithiumBattery);
    EXPECT_FALSE(layerChild(blinkMarkerName));
    EXPECT_EQ(view().inventory, (Strings{"p_lithiumBattery.png"}));
    EXPECT_EQ(intKey(keys::itemLithiumBattery), 1);
    EXPECT_EQ(view().closeup, "p_lithiumBattery.png");
}

struct CupCase {
    int cocoaBefore;
    const char* selected;
    int cocoaAfter;
    const char* sound;    // nullptr: the cup takes nothing
    const char* message;  // shown with the rebuilt cup
};

class CupTest : public DetailEngineTest, public ::testing::WithParamInterface<CupCase> {};

// Take the row that starts at 1 with p_pot3.png: the cup holds cocoa and the pot is selected. The
// tap sets the count to 2 and uses up the pot at once; 0.6 s later d13cup2.jpg is shown with its
// message.
TEST_P(CupTest, TheCupTakesCocoaFirstThenHotWater) {
    const CupCase& c = GetParam();
    seed(keys::k13cocoaSet, c.cocoaBefore);
    enterRoom(1, 3, {c.selected});
    tapSlot(0);
    game().makeDetailView(detail_id::cocoaCup);
    takeSounds();

    tapHotspot(detail_id::fillCup);
    EXPECT_EQ(intKey(keys::k13cocoaSet), c.cocoaAfter);
    if (!c.sound) {
        EXPECT_EQ(view().inventory, (Strings{c.selected}));
        EXPECT_TRUE((takeSounds()).empty());
        // A refused item starts no continuation, and the row's message is null here, so the checks
        // below must not be reached.
        return;
    }
    EXPECT_TRUE((view().inventory).empty());
    EXPECT_TRUE(played(takeSounds(), c.sound));

    // The way back does not stop the continuation.
    tapButton(backTag);
    EXPECT_EQ(view().picture, "13.jpg");
    // The continuation shows the cup again over the main view the player went back to, and makes
    // it the last tag.
    wait(0.6);
    EXPECT_EQ(view().picture, "d13cup" + std::to_string(c.cocoaAfter) + ".jpg");
    EXPECT_EQ(view().message, c.message);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::cocoaCup);
}

// The last row tries hot water on an empty cup: the count stays 0 and the pot is kept, which fixes
// the order as cocoa before water.
INSTANTIATE_TEST_SUITE_P(
    Cocoa, CupTest,
    ::testing::Values(CupCase{0, "p_cocoaCan.png", 1, "play cocoaPowder.mp3", "put cocoa powder."},
                      CupCase{1, "p_pot3.png", 2, "play hotwaterFromPod1s.mp3", "poured hot water.."},
                      CupCase{0, "p_pot3.png", 0, nullptr, nullptr}));

TEST_F(DetailEngineTest, TheMemoBurnsOnlyWhenItIsSelected) {
    enterRoom(1, 1, {"p_memo2.png"});
    // Carrying the memo is not enough: with nothing selected the id leads to the living room,
    // whose own id becomes the last tag instead of memoToFire.
    game().makeDetailView(detail_id::memoToFire);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::livingRoom) << "no memo selected: the living room is rebuilt";
    EXPECT_FALSE(contains(game().raisedEvents(), events::memoRevealed));

    tapSlot(0);
    game().makeDetailView(detail_id::memoToFire);
    // Flag, event and removal all come from this one call, before any frame of the event has run.
    EXPECT_EQ(intKey(keys::memo2Burn), 1);
    EXPECT_TRUE(contains(game().raisedEvents(), events::memoRevealed));
    EXPECT_FALSE(contains(view().inventory, "p_memo2.png"));
}

}  // namespace
