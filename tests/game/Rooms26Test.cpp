// The detail views of the upper house, played by taps: where each spot leads in each state
// of the house, the lock panels, the items lying about, the item uses at their places, the
// study door's return, the drone's marker, the parts on the exit door, the drawer's battery,
// the side table that is entered under two ids, and the ways on between rooms.
#include <algorithm>
#include <span>
#include <utility>

#include "LockRows.h"
#include "LockTags.h"
#include "RoomTestHelpers.h"
#include "SpotRects.h"
#include "registry/Ids.h"

namespace {

// Plays the game from rooms 2 to 6 through taps and compares what it then shows and stores:
// picture, hotspots, overlays, sounds, keys and raised events. A test enters a room with chosen
// flags and carried items, walks a path of hotspot tags, lets time pass where something has to
// finish, and then checks. Where many situations share one shape, a table of cases feeds a single
// loop, and each pass enters the room anew, so a case must bring along the flags that open its own
// path. A lone carried item is tried without a tap on its slot; with several items, the slot has
// to be tapped first.
class Rooms26 : public RoomTest {
protected:
    // The marker counts as shown for as long as the layer has a child under its name, so a test
    // can ask before and after a step without touching the marker itself.
    bool markerShown() { return static_cast<bool>(layerChild(blinkMarkerName)); }
    // The inventory slot that holds the item with this picture.
    int slotOf(const std::string& picture) {
        // The copy gives begin and end the same container, which the search needs, whatever view()
        // hands back.
        const Strings carried = view().inventory;
        // A picture that is not carried gives the size of the inventory, one past the last slot,
        // so ask only for carried items. With parts 1 to 4 carried in order, part 3 gives slot 2.
        return static_cast<int>(std::find(carried.begin(), carried.end(), picture) - carried.begin());
    }
    // Takes the part's own number, as held in the panel's answer, not a slot number: 3 gives
    // "p_parts3.png".
    static std::string partPicture(int part) { return "p_parts" + std::to_string(part) + ".png"; }
};

// A row gives its name, the room and direction, the flags set beforehand, the tags tapped on the
// way, and then the expected picture, the expected hotspots and a sound or nullptr. Several views
// appear in more than one row because their hotspots depend on the flags even where the picture
// stays the same.
TEST_F(Rooms26, EachSpotLeadsWhereTheStateOfTheHouseSays) {
    // The paths that begin at the counter carry this flag; with no flags set, the same wall is
    // entered through the chain instead.
    const Flags chainOff{{keys::k31ChainUnlock, 1}};
    // Each door has its own lock flag, and its hotspot changes from the lock panel to the open
    // cupboard on its own. With the chain flag alone the doors offer counterLDials and
    // counterRButtons; with these three flags they offer counterLeftOpen and counterRightOpen;
    // with just the left one set, the left cupboard still offers counterRButtons for its
    // neighbour.
    const Flags counterOpen{{keys::k31ChainUnlock, 1}, {keys::k31LUnlock, 1}, {keys::k31RUnlock, 1}};
    // clang-format off: a table laid out by hand
    const SpotCase cases[] = {
        // room 3
        {"chain", 3, 1, {}, {detail_id::chain}, "d31chain0.jpg", {detail_id::unlockChain}, nullptr},
        {"counter", 3, 1, chainOff, {detail_id::counter}, "d31counter.jpg", {detail_id::painting, detail_id::counterDoors, detail_id::flowerPot}, nullptr},
        {"picture", 3, 1, chainOff, {detail_id::counter, detail_id::painting}, "d31picture.jpg", {}, nullptr},
        {"flower pot", 3, 1, chainOff, {detail_id::counter, detail_id::flowerPot}, "d31flower0.jpg", {detail_id::flowerPot}, nullptr},
        {"bloomed flower", 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31Flowered, 1}}, {detail_id::counter, detail_id::flowerPot}, "d31flower1.jpg", {detail_id::flowerPot}, nullptr},
        {"counter doors shut", 3, 1, chainOff, {detail_id::counter, detail_id::counterDoors}, "d31counterDoor.jpg", {locks::counterLDials, locks::counterRButtons}, nullptr},
        {"counter doors unlocked", 3, 1, counterOpen, {detail_id::counter, detail_id::counterDoors}, "d31counterDoor.jpg", {detail_id::counterLeftOpen, detail_id::counterRightOpen}, nullptr},
        {"left cupboard", 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31LUnlock, 1}}, {detail_id::counter, detail_id::counterDoors, detail_id::counterLeftOpen}, "d31DoorL_open.jpg",
         {locks::counterRButtons, pickup_tag::water}, "play lockerOpen1.mp3"},
        {"left cupboard, right open too", 3, 1, counterOpen, {detail_id::counter, detail_id::counterDoors, detail_id::counterLeftOpen}, "d31DoorL_open.jpg", {detail_id::counterRightOpen, pickup_tag::water}, nullptr},
        {"right cupboard, left open too", 3, 1, counterOpen, {detail_id::counter, detail_id::counterDoors, detail_id::counterRightOpen}, "d31DoorR_open.jpg", {detail_id::counterLeftOpen, pickup_tag::battery},
         "play lockerOpen1.mp3"},
        {"right cupboard", 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31RUnlock, 1}}, {detail_id::counter, detail_id::counterDoors, detail_id::counterRightOpen}, "d31DoorR_open.jpg",
         {locks::counterLDials, pickup_tag::battery}, nullptr},
        {"ceiling light", 3, 2, {}, {detail_id::stairwellLights}, "d32light.jpg", {}, nullptr},
        {"exit door", 3, 2, {}, {detail_id::exitDoor}, "d32doorUp0.jpg", {locks::doorKeypad, locks::partsPanel}, nullptr},
        {"exit door powered", 3, 2, {{keys::k32PartsCorrect, 1}}, {detail_id::exitDoor}, "d32doorUp1.jpg", {locks::doorKeypad}, nullptr},
        // room 5
        {"drawers", 5, 3, {}, {detail_id::drawerChest}, "d51drawer0.jpg", {locks::drawerButtons, detail_id::bottomDrawerOpen}, nullptr},
        {"drawers powered and unlocked", 5, 3, {{keys::k51btnSet, 1}, {keys::k51drwrUnlock, 1}}, {detail_id::drawerChest}, "d51drawer1.jpg",
         {detail_id::topDrawerOpen, detail_id::bottomDrawerOpen}, nullptr},
        {"battery cover", 5, 3, {}, {detail_id::drawerChest, locks::drawerButtons}, "d51drawerBtn0.jpg", {detail_id::batterySlot}, nullptr},
        {"battery box", 5, 3, {}, {detail_id::drawerChest, locks::drawerButtons, detail_id::batterySlot}, "d51drawerBtnBattery0.jpg", {detail_id::batterySlotFilled}, nullptr},
        {"battery box open", 5, 3, {}, {detail_id::drawerChest, locks::drawerButtons, detail_id::batterySlot, detail_id::batterySlotFilled}, "d51drawerBtnBattery02.jpg", {detail_id::insertBattery}, "play openSmallCover.mp3"},
        {"top drawer", 5, 3, {{keys::k51btnSet, 1}, {keys::k51drwrUnlock, 1}}, {detail_id::drawerChest, detail_id::topDrawerOpen}, "d51drawer1open.jpg", {pickup_tag::keyBed},
         "play DrawerOpen2.mp3"},
        {"bottom drawer", 5, 3, {}, {detail_id::drawerChest, detail_id::bottomDrawerOpen}, "d51drawer3open.jpg", {locks::drawerButtons, pickup_tag::drone}, "play DrawerOpen2.mp3"},
        {"bottom drawer, top unlocked", 5, 3, {{keys::k51drwrUnlock, 1}}, {detail_id::drawerChest, detail_id::bottomDrawerOpen}, "d51drawer3open.jpg", {detail_id::topDrawerOpen, pickup_tag::drone}, nullptr},
        // room 6
        {"side table", 6, 3, {}, {detail_id::sideTable}, "d61side.jpg", {detail_id::sideTableOpen}, nullptr},
        {"side table open", 6, 3, {}, {detail_id::sideTable, detail_id::sideTableOpen}, "d61sideOpen.jpg", {locks::sideButtons}, "play openSmallCover.mp3"},
        {"side table unlocked", 6, 3, {{keys::k61SideUnlock, 1}}, {detail_id::sideTable, detail_id::sideTableOpen}, "d61sideOpen.jpg", {detail_id::sideBoxOpen}, nullptr},
        {"side drawer", 6, 3, {{keys::k61SideUnlock, 1}}, {detail_id::sideTable, detail_id::sideTableOpen, detail_id::sideBoxOpen}, "d61sideBtnOpen.jpg", {pickup_tag::parts4}, "play Mechanical.mp3"},
        {"wall", 6, 3, {}, {detail_id::wall}, "d61wall.jpg", {detail_id::leftDoor, detail_id::wine, detail_id::fireplace, detail_id::rightDoor, detail_id::logs}, nullptr},
        {"wine", 6, 3, {}, {detail_id::wall, detail_id::wine}, "d61wine.jpg", {}, nullptr},
        {"fireplace", 6, 3, {}, {detail_id::wall, detail_id::fireplace}, "d61fire.jpg", {pickup_tag::memo1}, nullptr},
        {"wood", 6, 3, {}, {detail_id::wall, detail_id::logs}, "d61wood.jpg", {}, nullptr},
        {"left doors", 6, 3, {}, {detail_id::wall, detail_id::leftDoor}, "d61doorL.jpg", {locks::doorLDigits, locks::doorLDLetters}, nullptr},
        {"left doors unlocked", 6, 3, {{keys::k61LUnlock, 1}, {keys::k61LDUnlock, 1}}, {detail_id::wall, detail_id::leftDoor}, "d61doorL.jpg", {detail_id::leftDoorOpen, detail_id::leftLowerDoorOpen}, nullptr},
        {"left cupboard", 6, 3, {{keys::k61LUnlock, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen}, "d61doorL_open.jpg", {detail_id::markCards, detail_id::keyBox, locks::doorLDLetters, pickup_tag::parts3},
         "play lockerOpen1.mp3"},
        {"left cupboard, part taken", 6, 3, {{keys::k61LUnlock, 1}, {keys::k61LDUnlock, 1}, {keys::itemParts3, 1}},
         {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen}, "d61doorL_open.jpg", {detail_id::markCards, detail_id::keyBox, detail_id::leftLowerDoorOpen}, nullptr},
        {"mark", 6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen, detail_id::markCards}, "d61doorL_mark.jpg", {}, nullptr},
        {"box", 6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen, detail_id::keyBox}, "d61doorL_box.jpg", {detail_id::unlockKeyBox}, nullptr},
        {"box unlocked", 6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}, {keys::k61LBoxUnlock, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen, detail_id::keyBox},
         "d61doorL_box.jpg", {detail_id::openTheBox}, nullptr},
        {"left bottom cupboard", 6, 3, {{keys::k61LDUnlock, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftLowerDoorOpen}, "d61doorLD_open.jpg", {locks::doorLDigits, pickup_tag::keyBox},
         "play lockerOpen1.mp3"},
        {"left bottom cupboard, top unlocked", 6, 3, {{keys::k61LDUnlock, 1}, {keys::k61LUnlock, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftLowerDoorOpen},
         "d61doorLD_open.jpg", {detail_id::leftDoorOpen, pickup_tag::keyBox}, nullptr},
        {"right doors", 6, 3, {}, {detail_id::wall, detail_id::rightDoor}, "d61doorR.jpg", {locks::doorRDials, locks::doorRDDials}, nullptr},
        {"right doors unlocked", 6, 3, {{keys::k61RUnlock, 1}, {keys::k61RDUnlock, 1}}, {detail_id::wall, detail_id::rightDoor}, "d61doorR.jpg", {detail_id::rightDoorOpen, detail_id::rightLowerDoorOpen}, nullptr},
        {"right cupboard", 6, 3, {{keys::k61RUnlock, 1}}, {detail_id::wall, detail_id::rightDoor, detail_id::rightDoorOpen}, "d61doorR_open.jpg", {detail_id::rightDoorMark, locks::doorRDDials, pickup_tag::parts1},
         "play lockerOpen1.mp3"},
        {"right mark", 6, 3, {{keys::k61RUnlock, 1}}, {detail_id::wall, detail_id::rightDoor, detail_id::rightDoorOpen, detail_id::rightDoorMark}, "d61doorR_mark.jpg", {}, nullptr},
        {"right bottom cupboard", 6, 3, {{keys::k61RDUnlock, 1}}, {detail_id::wall, detail_id::rightDoor, detail_id::rightLowerDoorOpen}, "d61doorRD_open.jpg", {locks::doorRDials, pickup_tag::dish2},
         "play lockerOpen1.mp3"},
        {"right bottom cupboard, both open", 6, 3, {{keys::k61RDUnlock, 1}, {keys::k61RUnlock, 1}}, {detail_id::wall, detail_id::rightDoor, detail_id::rightLowerDoorOpen},
         "d61doorRD_open.jpg", {detail_id::rightDoorOpen, pickup_tag::dish2}, nullptr},
        {"chair", 6, 3, {}, {detail_id::chair}, "d61chair.jpg", {detail_id::fruitBowl, detail_id::movedChair}, nullptr},
        {"chair moved", 6, 3, {}, {detail_id::chair, detail_id::movedChair}, "d61chairMove.jpg", {detail_id::fruitBowl, pickup_tag::parts2}, "play moveTable01.mp3"},
        {"fruits", 6, 3, {}, {detail_id::chair, detail_id::movedChair, detail_id::fruitBowl}, "d61fruits.jpg", {}, nullptr},
    };
    // clang-format on
    for (const SpotCase& c : cases) expectSpotLeadsThere(c);
}

// The last tag of each path is the panel itself. The keypad row needs k32PartsCorrect and the
// drawer row needs k51btnSet, because those two panels show a different picture, ending in 0
// instead of 1, while their flag is unset.
TEST_F(Rooms26, LockPanelsOpenFromTheirViews) {
    const PanelCase cases[] = {
        {3, 1, {{keys::k31ChainUnlock, 1}}, {detail_id::counter, detail_id::counterDoors, locks::counterLDials}, "d31btnL.jpg"},
        {3, 1, {{keys::k31ChainUnlock, 1}}, {detail_id::counter, detail_id::counterDoors, locks::counterRButtons}, "d31btnR.jpg"},
        {3, 2, {{keys::k32PartsCorrect, 1}}, {detail_id::exitDoor, locks::doorKeypad}, "d32doorBtn1.jpg"},
        {3, 2, {}, {detail_id::exitDoor, locks::partsPanel}, "d32doorParts0.jpg"},
        {5, 3, {{keys::k51btnSet, 1}}, {detail_id::drawerChest, locks::drawerButtons}, "d51drawerBtn1.jpg"},
        {6, 3, {}, {detail_id::sideTable, detail_id::sideTableOpen, locks::sideButtons}, "d61sideBtn.jpg"},
        {6, 3, {}, {detail_id::wall, detail_id::leftDoor, locks::doorLDigits}, "d61doorL_Btn.jpg"},
        {6, 3, {}, {detail_id::wall, detail_id::leftDoor, locks::doorLDLetters}, "d61doorLD_btn.jpg"},
        {6, 3, {}, {detail_id::wall, detail_id::rightDoor, locks::doorRDials}, "d61doorR_btn.jpg"},
        {6, 3, {}, {detail_id::wall, detail_id::rightDoor, locks::doorRDDials}, "d61doorRD_btn.jpg"},
    };
    for (const PanelCase& c : cases) expectPanelOpens(c);
}

// The counterpart to the keypad row of the panel test: without k32PartsCorrect the view still
// opens, but with the unpowered picture and no hotspots, so there is no key to press.
TEST_F(Rooms26, TheKeypadIsDeadUntilThePartsSitRight) {
    enterAt(3, 2);
    walk({detail_id::exitDoor, locks::doorKeypad});
    EXPECT_EQ(view().picture, "d32doorBtn0.jpg");
    EXPECT_TRUE(view().hotspots.empty());
}

// A row names the item's flag, its pickup tag, the room and direction, the flags that open the
// way, and the path to the view where it lies. The item's own flag must stay out of the row's
// flags, since a set one means the item is already taken, as the "left cupboard, part taken" row
// shows for itemParts3.
TEST_F(Rooms26, ItemsLieUntilPickedUpAndAreGoneAfterwards) {
    const LyingItemCase cases[] = {
        {keys::itemWater, pickup_tag::water, 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31LUnlock, 1}}, {detail_id::counter, detail_id::counterDoors, detail_id::counterLeftOpen}},
        {keys::itemBattery, pickup_tag::battery, 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31RUnlock, 1}}, {detail_id::counter, detail_id::counterDoors, detail_id::counterRightOpen}},
        {keys::itemKeyBed, pickup_tag::keyBed, 5, 3, {{keys::k51drwrUnlock, 1}}, {detail_id::drawerChest, detail_id::topDrawerOpen}},
        {keys::itemDrone, pickup_tag::drone, 5, 3, {}, {detail_id::drawerChest, detail_id::bottomDrawerOpen}},
        {keys::itemParts4, pickup_tag::parts4, 6, 3, {{keys::k61SideUnlock, 1}}, {detail_id::sideTable, detail_id::sideTableOpen, detail_id::sideBoxOpen}},
        {keys::itemParts3, pickup_tag::parts3, 6, 3, {{keys::k61LUnlock, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen}},
        {keys::itemKeyBox, pickup_tag::keyBox, 6, 3, {{keys::k61LDUnlock, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftLowerDoorOpen}},
        {keys::itemMemo1, pickup_tag::memo1, 6, 3, {}, {detail_id::wall, detail_id::fireplace}},
        {keys::itemParts1, pickup_tag::parts1, 6, 3, {{keys::k61RUnlock, 1}}, {detail_id::wall, detail_id::rightDoor, detail_id::rightDoorOpen}},
        {keys::itemDish2, pickup_tag::dish2, 6, 3, {{keys::k61RDUnlock, 1}}, {detail_id::wall, detail_id::rightDoor, detail_id::rightLowerDoorOpen}},
        {keys::itemParts2, pickup_tag::parts2, 6, 3, {}, {detail_id::chair, detail_id::movedChair}},
    };
    for (const LyingItemCase& c : cases) expectItemLiesUntilPickedUp(c);
}

// Each place takes one item; anything else leaves the inventory and the flag alone.
TEST_F(Rooms26, ItemsAreUsedWhereTheyBelongAndRefusedWithAnythingElse) {
    // Each case is played twice: first with a knife alone, which the place must refuse, then with
    // the knife and the right item. The refusal fields are checked in the first run, and the
    // refusal sound must be absent in the second.
    struct Case {
        const char* what;
        int room, dir;
        Flags flags;
        Ints path;  // ends where the item is used
        const char* item;
        const char* flag;
        // Must be absent after the refusal and present after the right item, so it tells a real
        // use from a mere visit to the view.
        int event;
        const char* refusal;         // sound of a refusal, or nullptr
        const char* refusedPicture;  // shown after a refusal
        // The view the player stands in after a refusal, which need not be the end of the path:
        // the battery path ends at insertBattery, but a refusal leaves lastTag at drawerButtons,
        // with the button panel in view.
        int refusedLastTag;
    };
    // The cupboard is unlocked and its part already taken, so on the way to the box the cupboard
    // has no item left to pick up.
    const Flags boxReached{{keys::k61LUnlock, 1}, {keys::itemParts3, 1}};
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {"chain", 3, 1, {}, {detail_id::chain, detail_id::unlockChain}, "p_keyStairs.png", keys::k31ChainUnlock, events::chainUnlocked, "play chain.mp3", "d31chain0.jpg", detail_id::unlockChain},
        {"flower", 3, 1, {{keys::k31ChainUnlock, 1}}, {detail_id::counter, detail_id::flowerPot}, "p_water2.png", keys::k31Flowered, events::flowerBlooms, nullptr,
         "d31flower0.jpg", detail_id::flowerPot},
        {"study door", 5, 0, {}, {detail_id::studyDoor}, "p_keyBed.png", keys::k50doorUnlock, events::doorToRoom6, "play dontOpen04.mp3", "50.jpg", detail_id::studyDoor},
        {"drone spot", 5, 3, {}, {detail_id::droneSpot, detail_id::flyDrone}, "p_drone5.png", keys::k51droneFly, events::droneFlight, nullptr, "d51drone11.jpg", detail_id::flyDrone},
        {"battery box", 5, 3, {}, {detail_id::drawerChest, locks::drawerButtons, detail_id::batterySlot, detail_id::batterySlotFilled, detail_id::insertBattery}, "p_lithiumBattery.png", keys::k51btnSet, events::drawerBattery, nullptr,
         "d51drawerBtn0.jpg", locks::drawerButtons},
        {"box", 6, 3, boxReached, {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen, detail_id::keyBox, detail_id::unlockKeyBox}, "p_keyBox.png", keys::k61LBoxUnlock, events::boxKey, "play dontOpen03.mp3",
         "d61doorL_box.jpg", detail_id::unlockKeyBox},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The knife sits in slot 0 and no slot is tapped, so the place meets an item that it does
        // not take.
        enterAt(c.room, c.dir, c.flags, {"p_knife.png"});
        walk(c.path);
        EXPECT_EQ(intKey(c.flag), 0);
        EXPECT_FALSE(raised(c.event));
        // A refused item stays with the player.
        EXPECT_EQ(view().inventory, (Strings{"p_knife.png"}));
        EXPECT_EQ(view().picture, c.refusedPicture);
        EXPECT_EQ(intKey(keys::lastTag), c.refusedLastTag);
        const Strings sounds = takeSounds();
        // The flower, the drone spot and the battery box name no refusal sound, and for them the
        // sounds are left unchecked rather than expected to be silent.
        if (c.refusal) {
            EXPECT_TRUE(played(sounds, c.refusal));
        }
        // A refusal must leave noTouch at 0, in contrast to the 1 expected right after a
        // successful use.
        EXPECT_EQ(intKey(keys::noTouch), 0);

        // The right item comes second, so it lies in slot 1 and has to be selected by a tap;
        // without that tap the knife would be tried again. Entering anew also brings back the
        // flags of the case, so the first run has no bearing on this one.
        enterAt(c.room, c.dir, c.flags, {"p_knife.png", c.item});
        tapSlot(1);
        walk(c.path);
        EXPECT_EQ(intKey(c.flag), 1);
        EXPECT_TRUE(raised(c.event));
        // The used item is spent and the knife remains, which shows that the selected slot was
        // emptied and not simply the first one.
        EXPECT_EQ(view().inventory, (Strings{"p_knife.png"}));
        // Checked straight after the use, while what it set off is still running. The key returns
        // to 0 later, as the drone flight test shows after 5.2 seconds.
        EXPECT_EQ(intKey(keys::noTouch), 1);
        if (c.refusal) {
            EXPECT_FALSE(played(takeSounds(), c.refusal));
        }
    }
}

// With k50doorUnlock unset and nothing carried, the tap opens a detail view that closes by itself.
// The checks before and after the wait pin down both halves of that visit.
TEST_F(Rooms26, TheLockedStudyDoorTurnsThePlayerBackAfterHalfASecond) {
    enterAt(5, 0);
    tapHotspot(detail_id::studyDoor);
    EXPECT_EQ(game().viewKind(), ViewKind::detail);
    // The left control is hidden during the short detail view and must be back once the main view
    // returns.
    EXPECT_FALSE(view().leftVisible);
    wait(0.5);
    EXPECT_EQ(game().viewKind(), ViewKind::main);
    EXPECT_EQ(view().picture, "50.jpg");
    EXPECT_TRUE(view().leftVisible);
    // The door's hotspot is there again after the return, so the player can try once more.
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::studyDoor}));
}

// The room and direction are compared after the walk time of each way, together with the stored
// room key, so that the running game and its saved position cannot drift apart unnoticed.
TEST_F(Rooms26, OpenDoorsAndStairsAreWaysOn) {
    struct Case {
        int room, dir;
        Flags flags;
        int tag;
        double walk;  // until the new room shows
        int toRoom, toDir;
    };
    // The third row reads: in room 3, direction 1, with the chain unlocked, tap climbTheStairs,
    // wait 0.9 seconds and stand in room 4, direction 0. The stairs take three times as long as
    // the other ways, which need 0.3 seconds.
    const Case cases[] = {
        {2, 2, {}, detail_id::stairsToCounter, 0.3, 3, 1},
        {2, 2, {}, detail_id::stairsToExitDoor, 0.3, 3, 2},
        {3, 1, {{keys::k31ChainUnlock, 1}}, detail_id::climbTheStairs, 0.9, 4, 0},
        {4, 0, {}, detail_id::toTheDroneRoom, 0.3, 5, 0},
        {5, 0, {{keys::k50doorUnlock, 1}}, detail_id::studyDoor, 0.3, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        enterAt(c.room, c.dir, c.flags);
        tapHotspot(c.tag);
        wait(c.walk);
        EXPECT_EQ(game().room(), c.toRoom);
        EXPECT_EQ(game().direction(), c.toDir);
        EXPECT_EQ(game().viewKind(), ViewKind::main);
        // The key follows the move as well; a change that updated just room() would fail here.
        EXPECT_EQ(intKey(keys::lastRroomID), c.toRoom);
        EXPECT_EQ(intKey(keys::noTouch), 0);
        // This matters for the last row: the study door has the same tag locked or unlocked, and
        // the absent sound shows that the tap went through the door instead of being turned back.
        EXPECT_FALSE(played(takeSounds(), "play dontOpen04.mp3"));
    }
}

// Both ways out of the hall are tried, since each has to remove the marker.
TEST_F(Rooms26, LeavingTheHallTakesTheBatteryMarkerAlong) {
    for (const int exit : {detail_id::stairsToCounter, detail_id::stairsToExitDoor}) {
        SCOPED_TRACE(exit);
        // The flag of the flown drone is what puts the marker into the hall here.
        enterAt(2, 2, {{keys::k51droneFly, 1}});
        // Without this check the test would also pass if the marker had never appeared.
        ASSERT_TRUE(markerShown());
        tapHotspot(exit);
        // Checked without a wait, so the marker has to go with the tap and not when the next room
        // shows, 0.3 seconds later.
        EXPECT_FALSE(markerShown());
    }
}

// The picture and the flyDrone hotspot are the same before and after the flight; what the flag
// decides is the marker and its event. The second pass expects no marker event although the first
// one raised it, so entering a room must also start with a fresh list of events.
TEST_F(Rooms26, TheDroneSpotBlinksOnlyUntilTheDroneHasFlown) {
    for (const int flown : {0, 1}) {
        SCOPED_TRACE(flown);
        enterAt(5, 3, {{keys::k51droneFly, flown}});
        tapHotspot(detail_id::droneSpot);
        EXPECT_EQ(view().picture, "d51drone11.jpg");
        EXPECT_EQ(hotspotTags(), (Ints{detail_id::flyDrone}));
        EXPECT_EQ(raised(events::droneMarker), flown == 0);
        EXPECT_EQ(markerShown(), flown == 0);
        // The blinking must not hold up input, unlike the flight, which sets this key to 1.
        EXPECT_EQ(intKey(keys::noTouch), 0);
    }
}

// Follows the marker across the flight in one session: shown at the first look, gone after the
// flight, and still gone when the spot is opened again.
TEST_F(Rooms26, TheDroneFlightTakesTheSpotsMarkerAlong) {
    enterAt(5, 3, {}, {"p_drone5.png"});
    walk({detail_id::droneSpot});
    // The marker has to be there first, or its absence after the flight would prove nothing.
    ASSERT_TRUE(markerShown());
    EXPECT_FALSE(raised(events::droneFlight)) << "looking at the spot uses nothing";
    // The drone is the lone item in slot 0, so it is used without a slot tap.
    walk({detail_id::flyDrone});
    EXPECT_EQ(intKey(keys::k51droneFly), 1);
    EXPECT_TRUE(raised(events::droneFlight));
    // Lets the flight finish; the marker and noTouch are judged at its end, not at the tap.
    wait(5.2);
    EXPECT_FALSE(markerShown());
    EXPECT_EQ(intKey(keys::noTouch), 0);
    // Leaves the spot and opens it again in the same session, now with the flight flag set by play
    // rather than by the test.
    walk({back, detail_id::droneSpot});
    EXPECT_FALSE(markerShown());
    // The one event comes from the look before the flight; the second look must add none. The two
    // iterators have to come from the same list, so raisedEvents() must not return a fresh copy at
    // each call.
    EXPECT_EQ(std::count(game().raisedEvents().begin(), game().raisedEvents().end(), events::droneMarker), 1);
}

// Fills the panel in two visits, so that the door is seen once with a single part in place and
// once complete. The right order is read from the lock's answer and not written out, so the test
// follows a changed answer as long as it uses parts 1 to 4.
TEST_F(Rooms26, ThePartsShowOnTheExitDoorAndPowerItOncePlacedRight) {
    enterAt(3, 2, {}, {"p_parts1.png", "p_parts2.png", "p_parts3.png", "p_parts4.png"});
    const std::span<const int> answer = locks::answerOf(locks::partsPanel);
    // The indexing below and the expected overlay lists count on four slots, so the test stops
    // here if the answer has another length.
    ASSERT_EQ(answer.size(), 4u);

    walk({detail_id::exitDoor, locks::partsPanel});
    // The first part goes in, and the door shows it in its slot.
    tapSlot(slotOf(partPicture(answer[0])));
    // Input 0 is the first slot of the panel; going back leads to the exit door, where the part
    // must be visible.
    walk({input(locks::partsPanel, 0), back});
    EXPECT_EQ(view().picture, "d32doorUp0.jpg");
    // An overlay name ends in the slot followed by the part in it, with 0 for an empty slot: part
    // 2 in slot 0 would be "d32dor02.png", and an empty slot 1 is "d32dor10.png". One part does
    // not power the door, so its picture still ends in 0.
    EXPECT_EQ(overlays(), (Strings{"d32dor0" + std::to_string(answer[0]) + ".png", "d32dor10.png", "d32dor20.png", "d32dor30.png"}));

    walk({locks::partsPanel});
    // Starts at 1 because slot 0 was filled during the first visit and its part is still in place.
    for (std::size_t slot = 1; slot < answer.size(); ++slot) {
        // The inventory slot is looked up anew for each part, since a placed part leaves the
        // inventory and those behind it move up. With parts 1, 3 and 4 left, part 3 is in slot 1
        // and no longer in slot 2.
        tapSlot(slotOf(partPicture(answer[slot])));
        // The tags of the panel's slots are consecutive, so the slot number is added to the tag of
        // the first.
        tapHotspot(input(locks::partsPanel, 0) + static_cast<int>(slot));
    }
    // Raised as soon as the last part is in, before any wait.
    EXPECT_TRUE(raised(events::partsPanelComplete));
    EXPECT_TRUE(view().inventory.empty());
    // No back tap follows: after this time the game must have returned to the exit door by itself.
    wait(1.6);
    EXPECT_EQ(view().picture, "d32doorUp1.jpg");
    // Once the parts sit right, the way to the parts panel is gone and the keypad is what remains.
    EXPECT_EQ(hotspotTags(), (Ints{locks::doorKeypad}));
    Strings placed;
    for (std::size_t slot = 0; slot < answer.size(); ++slot)
        placed.push_back("d32dor" + std::to_string(slot) + std::to_string(answer[slot]) + ".png");
    // The overlays are compared in slot order, each with the part that the answer puts there.
    EXPECT_EQ(overlays(), placed);

    walk({locks::doorKeypad});
    EXPECT_EQ(view().picture, "d32doorBtn1.jpg");
    // The keypad that has no hotspots without the parts now has some.
    EXPECT_FALSE(view().hotspots.empty());
}

// Plays the battery from the drawers inwards and then checks both views that change with it, the
// button panel and the chest.
TEST_F(Rooms26, TheDrawerButtonsWakeOnceTheBatteryIsIn) {
    enterAt(5, 3, {}, {"p_lithiumBattery.png"});
    walk({detail_id::drawerChest, locks::drawerButtons, detail_id::batterySlot, detail_id::batterySlotFilled, detail_id::insertBattery});
    EXPECT_EQ(intKey(keys::k51btnSet), 1);
    EXPECT_TRUE(raised(events::drawerBattery));
    // Gives the insertion time to finish; the game then shows the button panel again without a
    // back tap.
    wait(2.0);
    EXPECT_EQ(view().picture, "d51drawerBtn1.jpg");
    EXPECT_EQ(intKey(keys::lastTag), locks::drawerButtons);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(view().hotspots.empty());
    // With the battery in, the hotspot for the battery cover must be gone from this panel, leaving
    // nothing but lock inputs.
    for (const DriverHotspot& hotspot : view().hotspots) EXPECT_EQ(hotspot.kind, hotspot_kind::lock);
    walk({back});
    EXPECT_EQ(view().picture, "d51drawer1.jpg");
}

// Leaves each panel with a half-entered sequence and checks that the presses are forgotten, so
// that a later visit does not continue an old attempt.
TEST_F(Rooms26, ANewLookAtTheDrawersOrTheSideTableStartsItsSequenceAfresh) {
    struct Case {
        int room, dir;
        Flags flags;
        Ints path;     // to the panel
        Ints presses;  // on the panel
        int lock;
        // For the side table this is sideTableAgain and not the sideTableOpen of the way in,
        // because returning from the panel enters the same view under its other id.
        int parent;  // where back from the panel leads
    };
    const Case cases[] = {
        {5, 3, {{keys::k51btnSet, 1}}, {detail_id::drawerChest, locks::drawerButtons}, {input(locks::drawerButtons, 0), input(locks::drawerButtons, 1)}, locks::drawerButtons, detail_id::drawerChest},
        {6, 3, {}, {detail_id::sideTable, detail_id::sideTableOpen, locks::sideButtons}, {input(locks::sideButtons, 0), input(locks::sideButtons, 3)}, locks::sideButtons, detail_id::sideTableAgain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        enterAt(c.room, c.dir, c.flags);
        walk(c.path);
        walk(c.presses);
        // Shows that the two presses were counted, so the zero after going back is a real reset.
        EXPECT_EQ(game().lockState(c.lock).presses, 2);
        walk({back});
        EXPECT_EQ(intKey(keys::lastTag), c.parent);
        EXPECT_EQ(game().lockState(c.lock).presses, 0);
        // The entered digits must be cleared along with the count of presses; clearing one alone
        // would leave a mixed state.
        EXPECT_EQ(game().lockState(c.lock).digits, 0);
    }
}

// The side table is built by one entry under two ids: only the way in plays its sound.
TEST_F(Rooms26, TheSideTableOpensWithASoundOnlyOnTheWayIn) {
    // The id is the lastTag expected at the end of the path, which tells the two entries apart
    // even though picture and hotspots match.
    struct Visit {
        Ints path;
        int id;
        Ints hotspots;
        bool plays;
    };
    struct Case {
        const char* what;
        Flags flags;
        // Both visits belong to one session: the second path starts in the view where the first
        // one ended, goes one view deeper and comes back.
        Visit in, backAgain;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {"locked", {}, {{detail_id::sideTable, detail_id::sideTableOpen}, detail_id::sideTableOpen, {locks::sideButtons}, true}, {{locks::sideButtons, back}, detail_id::sideTableAgain, {locks::sideButtons}, false}},
        {"unlocked", {{keys::k61SideUnlock, 1}, {keys::itemParts4, 1}}, {{detail_id::sideTable, detail_id::sideTableOpen}, detail_id::sideTableOpen, {detail_id::sideBoxOpen}, true},
         {{detail_id::sideBoxOpen, back}, detail_id::sideTableAgain, {detail_id::sideBoxOpen}, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(6, 3, c.flags);
        // The order matters, since the way back starts from the open side table.
        for (const Visit& visit : {c.in, c.backAgain}) {
            SCOPED_TRACE(visit.id);
            walk(visit.path);
            EXPECT_EQ(intKey(keys::lastTag), visit.id);
            EXPECT_EQ(view().picture, "d61sideOpen.jpg");
            EXPECT_EQ(hotspotTags(), visit.hotspots);
            // Fetching the sounds must also empty the list, or the sound of the way in would still
            // be found on the second visit.
            EXPECT_EQ(played(takeSounds(), "play openSmallCover.mp3"), visit.plays);
        }
    }
}

// The cupboard starts unlocked with its part taken, and the key is the lone item, so it is tried
// without a slot tap.
TEST_F(Rooms26, TheBoxKeyOpensTheBoxAndItsLampsLightAtEveryLook) {
    enterAt(6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}}, {"p_keyBox.png"});
    walk({detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen, detail_id::keyBox, detail_id::unlockKeyBox});
    EXPECT_TRUE(raised(events::boxKey));
    wait(5.5);
    // The whole list is compared, so the order counts and no further event may slip in: the key
    // first, then the lamps.
    EXPECT_EQ(game().raisedEvents(), (Ints{events::boxKey, events::boxLamps}));
    // The open box shows by itself after the key has turned; openTheBox is not tapped for it.
    EXPECT_EQ(view().picture, "d61doorL_boxOpen.jpg");
    EXPECT_EQ(intKey(keys::noTouch), 0);

    walk({back});
    EXPECT_EQ(view().picture, "d61doorL_box.jpg");
    // Back at the closed box, the hotspot has changed from unlockKeyBox to openTheBox, so no key
    // is needed from here on.
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::openTheBox}));
    walk({detail_id::openTheBox});
    // Opening the box again adds one more boxLamps and no second boxKey.
    EXPECT_EQ(game().raisedEvents(), (Ints{events::boxKey, events::boxLamps, events::boxLamps}));
}

// The knife lies in slot 0, so arriving at the pot without a slot tap must leave the flower as it
// is.
TEST_F(Rooms26, TheFlowerPotLooksAtTheSelectionAtEveryTap) {
    enterAt(3, 1, {{keys::k31ChainUnlock, 1}}, {"p_knife.png", "p_water2.png"});
    walk({detail_id::counter, detail_id::flowerPot});
    EXPECT_EQ(intKey(keys::k31Flowered), 0);
    tapSlot(1);
    // The pot's view has a hotspot with the pot's own tag, so the same tag is tapped again without
    // leaving the view, now with the water selected.
    walk({detail_id::flowerPot});
    EXPECT_EQ(intKey(keys::k31Flowered), 1);
    EXPECT_TRUE(raised(events::flowerBlooms));
    EXPECT_EQ(view().inventory, (Strings{"p_knife.png"}));
    // The blooming has to finish before the way back is tried.
    wait(3.1);
    walk({back, detail_id::flowerPot});
    // A fresh look shows the bloomed picture, so the change lasts beyond the event that brought
    // it.
    EXPECT_EQ(view().picture, "d31flower1.jpg");
}

// Both openings happen in one session, so the events add up: one after the first opening, two
// after the second.
TEST_F(Rooms26, TheAtticWindowDriftsItsCloudsAtEveryOpening) {
    enterAt(4, 0);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        walk({detail_id::atticWindow});
        EXPECT_EQ(view().picture, "d40window.jpg");
        EXPECT_EQ(std::count(game().raisedEvents().begin(), game().raisedEvents().end(), events::windowClouds), opening);
        // The drifting clouds must not block input while the window is open.
        EXPECT_EQ(intKey(keys::noTouch), 0);
        EXPECT_TRUE(contains(overlays(), "d40window.png"));
        // Closes the window, so that the next pass really opens it again.
        walk({back});
    }
}

// Every rectangle of every view with hotspots, lying items included, in laying order.
TEST_F(Rooms26, EachViewLaysItsHotspotsOverTheRectanglesOfItsTable) {
    // The picture is square, so this serves as both width and height. Rectangles written out in a
    // row give two opposite corners, not a corner and a size: the exit door's two, 0, 0 to 640,
    // 270 and 0, 270 to 640, 640, meet at 270 and together fill the picture.
    constexpr float w = 640;  // the whole picture
    const Flags chainOff{{keys::k31ChainUnlock, 1}};
    // clang-format off: a table laid out by hand
    const RectCase cases[] = {
        // room 3
        {detail_id::chain, 3, 1, {}, {detail_id::chain}, fromTable},
        {detail_id::counter, 3, 1, chainOff, {detail_id::counter}, fromTable},
        {detail_id::counterDoors, 3, 1, chainOff, {detail_id::counter, detail_id::counterDoors}, fromTable},
        {detail_id::counterLeftOpen, 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31LUnlock, 1}}, {detail_id::counter, detail_id::counterDoors, detail_id::counterLeftOpen}, fromTable},
        {detail_id::counterRightOpen, 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31RUnlock, 1}}, {detail_id::counter, detail_id::counterDoors, detail_id::counterRightOpen}, fromTable},
        {detail_id::flowerPot, 3, 1, chainOff, {detail_id::counter, detail_id::flowerPot}, {{detail_id::flowerPot, 0, 0, w, w}}},
        {detail_id::exitDoor, 3, 2, {}, {detail_id::exitDoor}, {{locks::doorKeypad, 0, 270, 640, 640}, {locks::partsPanel, 0, 0, 640, 270}}},
        // room 5
        {detail_id::droneSpot, 5, 3, {}, {detail_id::droneSpot}, {{detail_id::flyDrone, 0, 0, w, w}}},
        {detail_id::drawerChest, 5, 3, {}, {detail_id::drawerChest}, {{locks::drawerButtons, 0, 350, 640, 640}, {detail_id::bottomDrawerOpen, 0, 0, 640, 350}}},
        {locks::drawerButtons, 5, 3, {}, {detail_id::drawerChest, locks::drawerButtons}, {{detail_id::batterySlot, 0, 0, 320, 350}}},
        {detail_id::topDrawerOpen, 5, 3, {{keys::k51btnSet, 1}, {keys::k51drwrUnlock, 1}}, {detail_id::drawerChest, detail_id::topDrawerOpen}, fromTable},
        {detail_id::batterySlot, 5, 3, {}, {detail_id::drawerChest, locks::drawerButtons, detail_id::batterySlot}, fromTable},
        {detail_id::batterySlotFilled, 5, 3, {}, {detail_id::drawerChest, locks::drawerButtons, detail_id::batterySlot, detail_id::batterySlotFilled}, fromTable},
        {detail_id::bottomDrawerOpen, 5, 3, {}, {detail_id::drawerChest, detail_id::bottomDrawerOpen}, fromTable},
        // room 6
        {detail_id::sideTable, 6, 3, {}, {detail_id::sideTable}, fromTable},
        {detail_id::sideTableOpen, 6, 3, {}, {detail_id::sideTable, detail_id::sideTableOpen}, {{locks::sideButtons, 0, 0, 400, 500}}},
        {detail_id::sideBoxOpen, 6, 3, {{keys::k61SideUnlock, 1}}, {detail_id::sideTable, detail_id::sideTableOpen, detail_id::sideBoxOpen}, fromTable},
        {detail_id::wall, 6, 3, {}, {detail_id::wall}, fromTable},
        {detail_id::leftDoor, 6, 3, {}, {detail_id::wall, detail_id::leftDoor}, fromTable},
        {detail_id::leftDoorOpen, 6, 3, {{keys::k61LUnlock, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen}, fromTable},
        {detail_id::keyBox, 6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftDoorOpen, detail_id::keyBox}, fromTable},
        {detail_id::leftLowerDoorOpen, 6, 3, {{keys::k61LDUnlock, 1}}, {detail_id::wall, detail_id::leftDoor, detail_id::leftLowerDoorOpen}, fromTable},
        {detail_id::fireplace, 6, 3, {}, {detail_id::wall, detail_id::fireplace}, fromTable},
        {detail_id::rightDoor, 6, 3, {}, {detail_id::wall, detail_id::rightDoor}, fromTable},
        {detail_id::rightDoorOpen, 6, 3, {{keys::k61RUnlock, 1}}, {detail_id::wall, detail_id::rightDoor, detail_id::rightDoorOpen}, fromTable},
        {detail_id::rightLowerDoorOpen, 6, 3, {{keys::k61RDUnlock, 1}}, {detail_id::wall, detail_id::rightDoor, detail_id::rightLowerDoorOpen}, fromTable},
        {detail_id::chair, 6, 3, {}, {detail_id::chair}, fromTable},
        {detail_id::movedChair, 6, 3, {}, {detail_id::chair, detail_id::movedChair}, fromTable},
    };
    // clang-format on
    for (const RectCase& c : cases) expectHotspotRects(c);
}

}  // namespace
