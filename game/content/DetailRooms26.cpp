// Detail views of the upper house: the hall (room 2), the stair room with its counter and
// the exit door (room 3), the attic (room 4), the drone room (room 5) and the study (room 6).
#include <string>

#include "DetailCatalogue.h"
#include "EventTimelines.h"
#include "LockRows.h"
#include "game/DetailToolkit.h"
#include "registry/Ids.h"
#include "state/Keys.h"

namespace detail_views {
namespace {

using namespace keys;

constexpr const char* lockerOpen = "lockerOpen1";
constexpr const char* drawerOpen = "DrawerOpen2";
constexpr const char* smallCoverOpen = "openSmallCover";

// The drone switched on with its battery in: only ever the key of an inventory entry.
constexpr const char* poweredDrone = "_drone5";

// ---- views ---------------------------------------------------------------------------

// The views that are pictures with hotspots and at most one item, by room.
// clang-format off: a table laid out by hand
constexpr View views[] = {
    // room 3: the chain, the counter and its two cupboards
    {.id = detail_id::chain, .picture = "d31chain%d", .pictureFlag = k31ChainUnlock,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::unlockChain},
     }},
    {.id = detail_id::counter, .picture = "d31counter",
     .spots = {
         {.x1 = 250, .y1 = 400, .x2 = 520, .y2 = 640, .to = detail_id::painting},
         {.x1 = 0, .y1 = 0, .x2 = 500, .y2 = 350, .to = detail_id::counterDoors},
         {.x1 = 500, .y1 = 250, .x2 = 640, .y2 = 450, .to = detail_id::flowerPot},
     }},
    {.id = detail_id::painting, .picture = "d31picture"},
    {.id = detail_id::counterDoors, .picture = "d31counterDoor",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .to = locks::counterLDials, .toWhenSet = detail_id::counterLeftOpen, .byFlag = k31LUnlock},
         {.x1 = 320, .y1 = 0, .x2 = 640, .y2 = 640, .to = locks::counterRButtons, .toWhenSet = detail_id::counterRightOpen, .byFlag = k31RUnlock},
     }},
    {.id = detail_id::counterLeftOpen, .picture = "d31DoorL_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 320, .y1 = 0, .x2 = 640, .y2 = 640, .to = locks::counterRButtons, .toWhenSet = detail_id::counterRightOpen, .byFlag = k31RUnlock},
     },
     .item = {.key = itemWater, .x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .tag = pickup_tag::water}},
    {.id = detail_id::counterRightOpen, .picture = "d31DoorR_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .to = locks::counterLDials, .toWhenSet = detail_id::counterLeftOpen, .byFlag = k31LUnlock},
     },
     .item = {.key = itemBattery, .x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .tag = pickup_tag::battery}},
    {.id = detail_id::stairwellLights, .picture = "d32light"},
    // room 5: the drawers
    {.id = detail_id::topDrawerOpen, .picture = "d51drawer1open", .sound = drawerOpen,
     .item = {.key = itemKeyBed, .x1 = 200, .y1 = 400, .x2 = 400, .y2 = 600, .tag = pickup_tag::keyBed}},
    {.id = detail_id::batterySlot, .picture = "d51drawerBtnBattery0",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::batterySlotFilled},
     }},
    {.id = detail_id::batterySlotFilled, .picture = "d51drawerBtnBattery02", .sound = smallCoverOpen,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::insertBattery},
     }},
    {.id = detail_id::bottomDrawerOpen, .picture = "d51drawer3open", .sound = drawerOpen,
     .spots = {
         {.x1 = 0, .y1 = 350, .x2 = 640, .y2 = 640, .to = locks::drawerButtons, .toWhenSet = detail_id::topDrawerOpen, .byFlag = k51drwrUnlock},
     },
     .item = {.key = itemDrone, .x1 = 100, .y1 = 100, .x2 = 500, .y2 = 300, .tag = pickup_tag::drone}},
    // room 6: the side table
    {.id = detail_id::sideTable, .picture = "d61side",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 400, .y2 = 500, .to = detail_id::sideTableOpen},
     }},
    {.id = detail_id::sideBoxOpen, .picture = "d61sideBtnOpen", .sound = "Mechanical",
     .item = {.key = itemParts4, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = pickup_tag::parts4}},
    // room 6: the wall and its left cupboard
    {.id = detail_id::wall, .picture = "d61wall",
     .spots = {
         {.x1 = 0, .y1 = 300, .x2 = 200, .y2 = 640, .to = detail_id::leftDoor},
         {.x1 = 0, .y1 = 0, .x2 = 200, .y2 = 300, .to = detail_id::wine},
         {.x1 = 200, .y1 = 0, .x2 = 430, .y2 = 350, .to = detail_id::fireplace},
         {.x1 = 430, .y1 = 300, .x2 = 640, .y2 = 640, .to = detail_id::rightDoor},
         {.x1 = 430, .y1 = 0, .x2 = 640, .y2 = 300, .to = detail_id::logs},
     }},
    {.id = detail_id::leftDoor, .picture = "d61doorL",
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .to = locks::doorLDigits, .toWhenSet = detail_id::leftDoorOpen, .byFlag = k61LUnlock},
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .to = locks::doorLDLetters, .toWhenSet = detail_id::leftLowerDoorOpen, .byFlag = k61LDUnlock},
     }},
    {.id = detail_id::leftDoorOpen, .picture = "d61doorL_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 300, .x2 = 640, .y2 = 640, .to = detail_id::markCards},
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 320, .to = detail_id::keyBox},
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .to = locks::doorLDLetters, .toWhenSet = detail_id::leftLowerDoorOpen, .byFlag = k61LDUnlock},
     },
     .item = {.key = itemParts3, .x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .tag = pickup_tag::parts3}},
    {.id = detail_id::markCards, .picture = "d61doorL_mark"},
    {.id = detail_id::keyBox, .picture = "d61doorL_box",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::unlockKeyBox, .toWhenSet = detail_id::openTheBox, .byFlag = k61LBoxUnlock},
     }},
    {.id = detail_id::leftLowerDoorOpen, .picture = "d61doorLD_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .to = locks::doorLDigits, .toWhenSet = detail_id::leftDoorOpen, .byFlag = k61LUnlock},
     },
     .item = {.key = itemKeyBox, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .tag = pickup_tag::keyBox}},
    {.id = detail_id::wine, .picture = "d61wine"},
    {.id = detail_id::fireplace, .picture = "d61fire",
     .item = {.key = itemMemo1, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = pickup_tag::memo1}},
    // room 6: the right cupboard
    {.id = detail_id::rightDoor, .picture = "d61doorR",
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .to = locks::doorRDials, .toWhenSet = detail_id::rightDoorOpen, .byFlag = k61RUnlock},
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .to = locks::doorRDDials, .toWhenSet = detail_id::rightLowerDoorOpen, .byFlag = k61RDUnlock},
     }},
    {.id = detail_id::rightDoorOpen, .picture = "d61doorR_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 200, .y1 = 150, .x2 = 550, .y2 = 600, .to = detail_id::rightDoorMark},
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .to = locks::doorRDDials, .toWhenSet = detail_id::rightLowerDoorOpen, .byFlag = k61RDUnlock},
     },
     .item = {.key = itemParts1, .x1 = 200, .y1 = 200, .x2 = 500, .y2 = 300, .tag = pickup_tag::parts1}},
    {.id = detail_id::rightDoorMark, .picture = "d61doorR_mark"},
    {.id = detail_id::rightLowerDoorOpen, .picture = "d61doorRD_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .to = locks::doorRDials, .toWhenSet = detail_id::rightDoorOpen, .byFlag = k61RUnlock},
     },
     .item = {.key = itemDish2, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .tag = pickup_tag::dish2}},
    {.id = detail_id::logs, .picture = "d61wood"},
    // room 6: the chair
    {.id = detail_id::chair, .picture = "d61chair",
     .spots = {
         {.x1 = 0, .y1 = 300, .x2 = 230, .y2 = 640, .to = detail_id::fruitBowl},
         {.x1 = 230, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::movedChair},
     }},
    {.id = detail_id::movedChair, .picture = "d61chairMove", .sound = "moveTable01",
     .spots = {
         {.x1 = 0, .y1 = 300, .x2 = 230, .y2 = 640, .to = detail_id::fruitBowl},
     },
     .item = {.key = itemParts2, .x1 = 230, .y1 = 150, .x2 = 600, .y2 = 300, .tag = pickup_tag::parts2}},
    {.id = detail_id::fruitBowl, .picture = "d61fruits"},
};
// clang-format on

// ---- room 2: the hall ------------------------------------------------------------------

// Leaving the hall takes the marker over the fallen battery with it (it only ever points
// at the battery while the player is in the hall).
void downFromTheHall(DetailToolkit& game, int id) {
    if (game.Yes(k51droneFly) && game.No(itemLithiumBattery)) game.deleteBlink();
    game.moveRoom(3, id == detail_id::stairsToCounter ? 1 : 2);
}

// ---- room 3 ----------------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr View flowerPot{
    .id = detail_id::flowerPot, .picture = "d31flower%d", .pictureFlag = k31Flowered,
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::flowerPot},
    }};
// clang-format on

// The pot is its own hotspot, so every tap on it looks at the selection again.
void flowerPotView(DetailToolkit& game, int) {
    layView(game, flowerPot);
    useItem(game, {.item = itemWater2, .flag = k31Flowered, .event = events::flowerBlooms});
}

void climbTheStairs(DetailToolkit& game, int) { game.playEvent(events::stairsUp); }

// The exit door: the keypad above, the parts panel below until the parts sit right; the
// parts placed so far show on the door in their slots.
void exitDoor(DetailToolkit& game, int) {
    showPicture(game, "d32doorUp%d", k32PartsCorrect);
    spot(game, 0, 270, 640, 640, locks::doorKeypad);
    if (game.No(k32PartsCorrect)) spot(game, 0, 0, 640, 270, locks::partsPanel);
    for (std::size_t slot = 0; slot < d32Slots.size(); ++slot)
        game.makeParts("d32dor" + std::to_string(slot) + std::to_string(game.itKey(d32Slots[slot])), "");
}

// ---- room 4: the attic -----------------------------------------------------------------

void atticWindow(DetailToolkit& game, int) {
    showPicture(game, "d40window");
    game.playEvent(events::windowClouds);
}

void toTheDroneRoom(DetailToolkit& game, int) { game.moveRoom(5, 0); }

// ---- room 5 ----------------------------------------------------------------------------

constexpr float doorReturnSeconds = 0.5f;

// The door to the study: locked until the bed key opens it, then a way through. A locked
// door rattles and leaves the player facing it again.
void studyDoor(DetailToolkit& game, int) {
    if (game.Yes(k50doorUnlock)) return game.moveRoom(6, 0);
    if (useItem(game, {.item = itemKeyBed, .flag = k50doorUnlock, .event = events::doorToRoom6})) return;
    game.PlaySE("dontOpen04");
    later(game, doorReturnSeconds, [&game] { game.makeMainView(); });
}

// Until the drone has flown, a marker blinks where it is to be sent off.
void droneSpot(DetailToolkit& game, int) {
    showPicture(game, "d51drone11");
    if (game.No(k51droneFly)) game.playEvent(events::droneMarker);
    spot(game, 0, 0, 640, 640, detail_id::flyDrone);
}

// clang-format off: a table laid out by hand
constexpr View drawers{
    .id = detail_id::drawerChest, .picture = "d51drawer%d", .pictureFlag = k51btnSet,
    .spots = {
        {.x1 = 0, .y1 = 350, .x2 = 640, .y2 = 640, .to = locks::drawerButtons, .toWhenSet = detail_id::topDrawerOpen, .byFlag = k51drwrUnlock},
        {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 350, .to = detail_id::bottomDrawerOpen},
    }};
// clang-format on

// Every fresh look at the drawers starts the button sequence anew.
void drawerChest(DetailToolkit& game, int) {
    game.clearLockEntry(locks::drawerButtons);
    layView(game, drawers);
}

// clang-format off: a table laid out by hand
constexpr View batteryCover{
    .id = locks::drawerButtons, .picture = "d51drawerBtn0",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 320, .y2 = 350, .to = detail_id::batterySlot},
    }};
// clang-format on

// The drawer's buttons are dead until the lithium battery is in: the cover shows instead.
void drawerPanel(DetailToolkit& game, int) {
    if (game.No(k51btnSet)) return layView(game, batteryCover);
    game.makeLockPanel(locks::drawerButtons);
}

// ---- room 6 ----------------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr View sideTableOpen{
    .id = detail_id::sideTableOpen, .picture = "d61sideOpen",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 400, .y2 = 500, .to = locks::sideButtons, .toWhenSet = detail_id::sideBoxOpen, .byFlag = k61SideUnlock},
    }};
// clang-format on

// The open side table: its cover clicks open on the way in (sideTableOpen), not on the way
// back (sideTableAgain). Either way the button sequence starts anew.
void sideTable(DetailToolkit& game, int id) {
    game.clearLockEntry(locks::sideButtons);
    layView(game, sideTableOpen);
    if (id == detail_id::sideTableOpen) game.PlaySE(smallCoverOpen);
}

void openTheBox(DetailToolkit& game, int) { game.playEvent(events::boxLamps); }

// ---- the catalogue --------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr ItemAction actions[] = {
    {.id = detail_id::unlockChain, .item = itemKeyStairs, .flag = k31ChainUnlock, .event = events::chainUnlocked, .refusal = {.sound = "chain"}},
    {.id = detail_id::flyDrone, .item = poweredDrone, .flag = k51droneFly, .event = events::droneFlight},
    {.id = detail_id::insertBattery, .item = itemLithiumBattery, .flag = k51btnSet, .event = events::drawerBattery,
     .refusal = {.view = locks::drawerButtons}},
    {.id = detail_id::unlockKeyBox, .item = itemKeyBox, .flag = k61LBoxUnlock, .event = events::boxKey, .refusal = {.sound = "dontOpen03"}},
};
// clang-format on

constexpr Scripted scripted[] = {
    {.id = detail_id::stairsToCounter, .build = downFromTheHall},
    {.id = detail_id::stairsToExitDoor, .build = downFromTheHall},
    {.id = locks::counterLDials, .build = lockPanel},
    {.id = locks::counterRButtons, .build = lockPanel},
    {.id = detail_id::flowerPot, .build = flowerPotView},
    {.id = detail_id::climbTheStairs, .build = climbTheStairs},
    {.id = detail_id::exitDoor, .build = exitDoor},
    {.id = locks::doorKeypad, .build = lockPanel},
    {.id = locks::partsPanel, .build = lockPanel},
    {.id = detail_id::atticWindow, .build = atticWindow},
    {.id = detail_id::toTheDroneRoom, .build = toTheDroneRoom},
    {.id = detail_id::studyDoor, .build = studyDoor},
    {.id = detail_id::droneSpot, .build = droneSpot},
    {.id = detail_id::drawerChest, .build = drawerChest},
    {.id = locks::drawerButtons, .build = drawerPanel},
    {.id = detail_id::sideTableOpen, .build = sideTable},
    {.id = detail_id::sideTableAgain, .build = sideTable},
    {.id = locks::sideButtons, .build = lockPanel},
    {.id = locks::doorLDigits, .build = lockPanel},
    {.id = detail_id::openTheBox, .build = openTheBox},
    {.id = locks::doorLDLetters, .build = lockPanel},
    {.id = locks::doorRDials, .build = lockPanel},
    {.id = locks::doorRDDials, .build = lockPanel},
};

}  // namespace

Content rooms26Details() {
    return {.views = views, .actions = actions, .scripted = scripted};
}

}  // namespace detail_views
