// Detail views of the upper house: the hall (room 2), the stair room with its counter and
// the exit door (room 3), the attic (room 4), the drone room (room 5) and the study (room 6).
#include <string>

#include "DetailCatalogue.h"
#include "EventTimelines.h"
#include "LockRows.h"
#include "game/BXGame.h"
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
    {.id = 2144, .picture = "d31chain%d", .pictureFlag = k31ChainUnlock,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2145},
     }},
    {.id = 2148, .picture = "d31counter",
     .spots = {
         {.x1 = 250, .y1 = 400, .x2 = 520, .y2 = 640, .to = 2149},
         {.x1 = 0, .y1 = 0, .x2 = 500, .y2 = 350, .to = 2150},
         {.x1 = 500, .y1 = 250, .x2 = 640, .y2 = 450, .to = 2165},
     }},
    {.id = 2149, .picture = "d31picture"},
    {.id = 2150, .picture = "d31counterDoor",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .to = 2151, .toWhenSet = 2158, .byFlag = k31LUnlock},
         {.x1 = 320, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2159, .toWhenSet = 2164, .byFlag = k31RUnlock},
     }},
    {.id = 2158, .picture = "d31DoorL_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 320, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2159, .toWhenSet = 2164, .byFlag = k31RUnlock},
     },
     .item = {.key = itemWater, .x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .tag = 2022}},
    {.id = 2164, .picture = "d31DoorR_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .to = 2151, .toWhenSet = 2158, .byFlag = k31LUnlock},
     },
     .item = {.key = itemBattery, .x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2001}},
    {.id = 2169, .picture = "d32light"},
    // room 5: the drawers
    {.id = 2198, .picture = "d51drawer1open", .sound = drawerOpen,
     .item = {.key = itemKeyBed, .x1 = 200, .y1 = 400, .x2 = 400, .y2 = 600, .tag = 2006}},
    {.id = 2200, .picture = "d51drawerBtnBattery0",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2201},
     }},
    {.id = 2201, .picture = "d51drawerBtnBattery02", .sound = smallCoverOpen,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2202},
     }},
    {.id = 2204, .picture = "d51drawer3open", .sound = drawerOpen,
     .spots = {
         {.x1 = 0, .y1 = 350, .x2 = 640, .y2 = 640, .to = 2194, .toWhenSet = 2198, .byFlag = k51drwrUnlock},
     },
     .item = {.key = itemDrone, .x1 = 100, .y1 = 100, .x2 = 500, .y2 = 300, .tag = 2005}},
    // room 6: the side table
    {.id = 2205, .picture = "d61side",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 400, .y2 = 500, .to = 2206},
     }},
    {.id = 2214, .picture = "d61sideBtnOpen", .sound = "Mechanical",
     .item = {.key = itemParts4, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2018}},
    // room 6: the wall and its left cupboard
    {.id = 2215, .picture = "d61wall",
     .spots = {
         {.x1 = 0, .y1 = 300, .x2 = 200, .y2 = 640, .to = 2216},
         {.x1 = 0, .y1 = 0, .x2 = 200, .y2 = 300, .to = 2243},
         {.x1 = 200, .y1 = 0, .x2 = 430, .y2 = 350, .to = 2244},
         {.x1 = 430, .y1 = 300, .x2 = 640, .y2 = 640, .to = 2245},
         {.x1 = 430, .y1 = 0, .x2 = 640, .y2 = 300, .to = 2272},
     }},
    {.id = 2216, .picture = "d61doorL",
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .to = 2217, .toWhenSet = 2227, .byFlag = k61LUnlock},
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .to = 2232, .toWhenSet = 2242, .byFlag = k61LDUnlock},
     }},
    {.id = 2227, .picture = "d61doorL_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 300, .x2 = 640, .y2 = 640, .to = 2228},
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 320, .to = 2229},
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .to = 2232, .toWhenSet = 2242, .byFlag = k61LDUnlock},
     },
     .item = {.key = itemParts3, .x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .tag = 2017}},
    {.id = 2228, .picture = "d61doorL_mark"},
    {.id = 2229, .picture = "d61doorL_box",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2230, .toWhenSet = 2231, .byFlag = k61LBoxUnlock},
     }},
    {.id = 2242, .picture = "d61doorLD_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .to = 2217, .toWhenSet = 2227, .byFlag = k61LUnlock},
     },
     .item = {.key = itemKeyBox, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .tag = 2007}},
    {.id = 2243, .picture = "d61wine"},
    {.id = 2244, .picture = "d61fire",
     .item = {.key = itemMemo1, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2012}},
    // room 6: the right cupboard
    {.id = 2245, .picture = "d61doorR",
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .to = 2246, .toWhenSet = 2260, .byFlag = k61RUnlock},
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .to = 2262, .toWhenSet = 2271, .byFlag = k61RDUnlock},
     }},
    {.id = 2260, .picture = "d61doorR_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 200, .y1 = 150, .x2 = 550, .y2 = 600, .to = 2261},
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .to = 2262, .toWhenSet = 2271, .byFlag = k61RDUnlock},
     },
     .item = {.key = itemParts1, .x1 = 200, .y1 = 200, .x2 = 500, .y2 = 300, .tag = 2015}},
    {.id = 2261, .picture = "d61doorR_mark"},
    {.id = 2271, .picture = "d61doorRD_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 640, .to = 2246, .toWhenSet = 2260, .byFlag = k61RUnlock},
     },
     .item = {.key = itemDish2, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 200, .tag = 2004}},
    {.id = 2272, .picture = "d61wood"},
    // room 6: the chair
    {.id = 2273, .picture = "d61chair",
     .spots = {
         {.x1 = 0, .y1 = 300, .x2 = 230, .y2 = 640, .to = 2275},
         {.x1 = 230, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2274},
     }},
    {.id = 2274, .picture = "d61chairMove", .sound = "moveTable01",
     .spots = {
         {.x1 = 0, .y1 = 300, .x2 = 230, .y2 = 640, .to = 2275},
     },
     .item = {.key = itemParts2, .x1 = 230, .y1 = 150, .x2 = 600, .y2 = 300, .tag = 2016}},
    {.id = 2275, .picture = "d61fruits"},
};
// clang-format on

// ---- room 2: the hall ------------------------------------------------------------------

// Leaving the hall takes the marker over the fallen battery with it (it only ever points
// at the battery while the player is in the hall).
void downFromTheHall(BXGame& game, int id) {
    if (game.Yes(k51droneFly) && game.No(itemLithiumBattery)) game.deleteBlink();
    game.moveRoom(3, id == 2142 ? 1 : 2);
}

// ---- room 3 ----------------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr View flowerPot{
    .id = 2165, .picture = "d31flower%d", .pictureFlag = k31Flowered,
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2165},
    }};
// clang-format on

// The pot is its own hotspot, so every tap on it looks at the selection again.
void flowerPotView(BXGame& game, int) {
    layView(game, flowerPot);
    useItem(game, {.item = itemWater2, .flag = k31Flowered, .event = events::flowerBlooms});
}

void climbTheStairs(BXGame& game, int) { game.playEvent(events::stairsUp); }

// The exit door: the keypad above, the parts panel below until the parts sit right; the
// parts placed so far show on the door in their slots.
void exitDoor(BXGame& game, int) {
    showPicture(game, "d32doorUp%d", k32PartsCorrect);
    spot(game, 0, 270, 640, 640, locks::doorKeypad);
    if (game.No(k32PartsCorrect)) spot(game, 0, 0, 640, 270, locks::partsPanel);
    for (std::size_t slot = 0; slot < d32Slots.size(); ++slot)
        game.makeParts("d32dor" + std::to_string(slot) + std::to_string(game.itKey(d32Slots[slot])), "");
}

// ---- room 4: the attic -----------------------------------------------------------------

void atticWindow(BXGame& game, int) {
    showPicture(game, "d40window");
    game.playEvent(events::windowClouds);
}

void toTheDroneRoom(BXGame& game, int) { game.moveRoom(5, 0); }

// ---- room 5 ----------------------------------------------------------------------------

constexpr float doorReturnSeconds = 0.5f;

// The door to the study: locked until the bed key opens it, then a way through. A locked
// door rattles and leaves the player facing it again.
void studyDoor(BXGame& game, int) {
    if (game.Yes(k50doorUnlock)) return game.moveRoom(6, 0);
    if (useItem(game, {.item = itemKeyBed, .flag = k50doorUnlock, .event = events::doorToRoom6})) return;
    game.PlaySE("dontOpen04");
    later(game, doorReturnSeconds, [&game] { game.makeMainView(); });
}

// Until the drone has flown, a marker blinks where it is to be sent off.
void droneSpot(BXGame& game, int) {
    showPicture(game, "d51drone11");
    if (game.No(k51droneFly)) game.playEvent(events::droneMarker);
    spot(game, 0, 0, 640, 640, 2192);
}

// clang-format off: a table laid out by hand
constexpr View drawers{
    .id = 2193, .picture = "d51drawer%d", .pictureFlag = k51btnSet,
    .spots = {
        {.x1 = 0, .y1 = 350, .x2 = 640, .y2 = 640, .to = locks::drawerButtons, .toWhenSet = 2198, .byFlag = k51drwrUnlock},
        {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 350, .to = 2204},
    }};
// clang-format on

// Every fresh look at the drawers starts the button sequence anew.
void drawerChest(BXGame& game, int) {
    game.clearLockEntry(locks::drawerButtons);
    layView(game, drawers);
}

// clang-format off: a table laid out by hand
constexpr View batteryCover{
    .id = 2194, .picture = "d51drawerBtn0",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 320, .y2 = 350, .to = 2200},
    }};
// clang-format on

// The drawer's buttons are dead until the lithium battery is in: the cover shows instead.
void drawerPanel(BXGame& game, int) {
    if (game.No(k51btnSet)) return layView(game, batteryCover);
    game.makeLockPanel(locks::drawerButtons);
}

// ---- room 6 ----------------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr View sideTableOpen{
    .id = 2206, .picture = "d61sideOpen",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 400, .y2 = 500, .to = locks::sideButtons, .toWhenSet = 2214, .byFlag = k61SideUnlock},
    }};
// clang-format on

// The open side table: its cover clicks open on the way in (2206), not on the way back
// (2207). Either way the button sequence starts anew.
void sideTable(BXGame& game, int id) {
    game.clearLockEntry(locks::sideButtons);
    layView(game, sideTableOpen);
    if (id == 2206) game.PlaySE(smallCoverOpen);
}

void openTheBox(BXGame& game, int) { game.playEvent(events::boxLamps); }

// ---- the catalogue --------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr ItemAction actions[] = {
    {.id = 2145, .item = itemKeyStairs, .flag = k31ChainUnlock, .event = events::chainUnlocked, .refusal = {.sound = "chain"}},
    {.id = 2192, .item = poweredDrone, .flag = k51droneFly, .event = events::droneFlight},
    {.id = 2202, .item = itemLithiumBattery, .flag = k51btnSet, .event = events::drawerBattery,
     .refusal = {.view = locks::drawerButtons}},
    {.id = 2230, .item = itemKeyBox, .flag = k61LBoxUnlock, .event = events::boxKey, .refusal = {.sound = "dontOpen03"}},
};
// clang-format on

constexpr Scripted scripted[] = {
    {.id = 2142, .build = downFromTheHall},
    {.id = 2143, .build = downFromTheHall},
    {.id = locks::counterLDials, .build = lockPanel},
    {.id = locks::counterRButtons, .build = lockPanel},
    {.id = 2165, .build = flowerPotView},
    {.id = 2168, .build = climbTheStairs},
    {.id = 2171, .build = exitDoor},
    {.id = locks::doorKeypad, .build = lockPanel},
    {.id = locks::partsPanel, .build = lockPanel},
    {.id = 2188, .build = atticWindow},
    {.id = 2189, .build = toTheDroneRoom},
    {.id = 2190, .build = studyDoor},
    {.id = 2191, .build = droneSpot},
    {.id = 2193, .build = drawerChest},
    {.id = locks::drawerButtons, .build = drawerPanel},
    {.id = 2206, .build = sideTable},
    {.id = 2207, .build = sideTable},
    {.id = locks::sideButtons, .build = lockPanel},
    {.id = locks::doorLDigits, .build = lockPanel},
    {.id = 2231, .build = openTheBox},
    {.id = locks::doorLDLetters, .build = lockPanel},
    {.id = locks::doorRDials, .build = lockPanel},
    {.id = locks::doorRDDials, .build = lockPanel},
};

}  // namespace

Content rooms26Details() {
    return {.views = views, .actions = actions, .scripted = scripted};
}

}  // namespace detail_views
