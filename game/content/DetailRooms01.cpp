// Detail views of the entrance hall (room 0) and the living room with its kitchen (room 1).
#include <algorithm>
#include <iterator>

#include "DetailCatalogue.h"
#include "EventTimelines.h"
#include "Items.h"
#include "game/BXGame.h"
#include "state/Keys.h"

namespace detail_views {
namespace {

using namespace keys;

constexpr const char* fireLoop = "fire1";
constexpr const char* lockerOpen = "lockerOpen1";

// ---- views ---------------------------------------------------------------------------

// The views that are pictures with hotspots and at most one item, by room.
// clang-format off: a table laid out by hand
constexpr View views[] = {
    // room 0
    {.id = 2027, .picture = "d00boxOpen", .sound = "BoxOpen03"},
    {.id = 2028, .picture = "d00light_%d", .pictureFlag = k01lightOn},
    {.id = 2041, .picture = "d00plate"},
    {.id = 2042, .picture = "d00table",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 250, .to = 2041},
         {.x1 = 250, .y1 = 200, .x2 = 470, .y2 = 400, .to = 2043},
         {.x1 = 450, .y1 = 370, .x2 = 640, .y2 = 550, .to = 2025},
     }},
    {.id = 2043, .picture = "d00fruit"},
    {.id = 2063, .picture = "d01pictureMove", .sound = "moveFrame01",
     .item = {.key = itemKnife, .x1 = 400, .y1 = 150, .x2 = 600, .y2 = 300, .tag = 2009}},
    // room 1: drawers
    {.id = 2064, .picture = "d10drawerL",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2065, .toWhenSet = 2071, .byFlag = k10LOpen},
     }},
    {.id = 2071, .picture = "d10drawerLOpen", .sound = "DrawerOpen2",
     .item = {.key = itemKeyStairs, .x1 = 100, .y1 = 200, .x2 = 600, .y2 = 500, .tag = 2008}},
    {.id = 2077, .picture = "d10drawerROpen", .sound = "DrawerOpen2",
     .item = {.key = itemWrench, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2024}},
    {.id = 2078, .picture = "d10fruit"},
    // room 1: kitchen
    {.id = 2089, .picture = "d13doorLL_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2090, .toWhenSet = 2095, .byFlag = k13doorLOpen},
     },
     .item = {.key = itemCocoaCan, .x1 = 0, .y1 = 100, .x2 = 300, .y2 = 300, .tag = 2002}},
    {.id = 2095, .picture = "d13doorLR_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 640, .to = 2089},
         {.x1 = 320, .y1 = 0, .x2 = 640, .y2 = 400, .to = 2096},
     }},
    {.id = 2096, .picture = "d13doorLR_dish"},
    {.id = 2097, .picture = "d13kitchenC", .stopsSounds = true,
     .spots = {
         {.x1 = 0, .y1 = 100, .x2 = 200, .y2 = 550, .to = 2098, .toWhenSet = 2104, .byFlag = k13rangeOn},
         {.x1 = 200, .y1 = 190, .x2 = 430, .y2 = 550, .to = 2106},
         {.x1 = 200, .y1 = 50, .x2 = 450, .y2 = 190, .to = 2111},
         {.x1 = 430, .y1 = 190, .x2 = 600, .y2 = 400, .to = 2115},
         {.x1 = 450, .y1 = 50, .x2 = 640, .y2 = 190, .to = 2117},
     }},
    {.id = 2104, .picture = "d13rangeOn", .message = {"電磁調理器がOnになった", " The electromagnetic cooker turned on"},
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 600, .to = 2105},
     }},
    {.id = 2106, .picture = "d13sink", .stopsSounds = true,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2108, .toWhenSet = 2107, .byFlag = d13BulbOpen},
     }},
    {.id = 2107, .picture = "d13sinkWater1", .loop = "faucet3s",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2109},
     }},
    {.id = 2108, .picture = "d13sinkWater0", .message = {"水が出ない", "Water does not come out."},
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2106},
     }},
    {.id = 2111, .picture = "d13BulbDoor",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2112},
     }},
    {.id = 2117, .picture = "d13washer",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2119},
         {.x1 = 0, .y1 = 300, .x2 = 200, .y2 = 450, .to = 2118},
     }},
    {.id = 2122, .picture = "d13washerDishUp"},
    {.id = 2123, .picture = "d13doorR",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 640, .to = 2124, .toWhenSet = 2131, .byFlag = k13doorRLOpen},
         {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2132, .toWhenSet = 2139, .byFlag = k13doorRROpen},
     }},
    {.id = 2131, .picture = "d13doorR_L_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2132, .toWhenSet = 2139, .byFlag = k13doorRROpen},
     },
     .item = {.key = itemPot, .x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .tag = 2019}},
    {.id = 2141, .picture = "d13doorR_R_mark"},
};
// clang-format on

// ---- room 0 --------------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr View closedEntranceDoors{
    .id = 2054, .picture = "d01doors",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2044},
    }};
// clang-format on

// The taped box: the knife cuts the tape as soon as the box is opened with it selected.
void tapedBox(BXGame& game, int id) {
    showPicture(game, "d00box%d", k00tapeCut);
    if (game.Yes(k00tapeCut)) return spot(game, 0, 0, 640, 640, 2027);
    if (useItem(game, {.item = itemKnife, .event = events::tapeCut})) return;
    spot(game, 0, 0, 640, 640, 2026);
    if (id == 2026) game.PlaySE("dontOpen03");
}

// Once open, the doors are a way into the living room rather than a view.
void entranceDoors(BXGame& game, int) {
    if (game.Yes(k01Open)) return game.moveRoom(1, 0);
    layView(game, closedEntranceDoors);
}

// ---- room 1: drawers and the stove ----------------------------------------------------

// The views within earshot of the stove: the fire crackles in them while it burns.
// clang-format off: a table laid out by hand
constexpr View byTheStove[] = {
    {.id = 2080, .picture = "d11wineCeller"},
    {.id = 2081, .picture = "d11book"},
    {.id = 2082, .picture = "d11galileo%d", .pictureFlag = k11StoveOn,
     .message = {"ガリレオ温度計のようだ", "It looks like a Galilean thermometer."}},
};
// clang-format on

void rightDrawer(BXGame& game, int) {
    showPicture(game, "d10drawerR");
    if (game.No(k10ROpen)) return spot(game, 200, 200, 400, 500, 2073);
    spot(game, 0, 0, 640, 640, 2077);
}

// The living room: the thermometer and the book are hidden behind the cupboard doors once
// they stand open, and the stove switch is gone once the stove burns.
void livingRoom(BXGame& game, int) {
    showPicture(game, "d11living%d", k11StoveOn);
    spot(game, 0, 150, 640, 350, 2084);
    if (game.No(k13doorRROpen)) spot(game, 0, 0, 200, 300, 2082);
    if (game.No(k13doorLOpen)) spot(game, 400, 0, 640, 200, 2081);
    if (game.No(k11StoveOn)) return spot(game, 500, 200, 640, 400, 2085);
    game.playEvent(events::stoveFireClose);
    game.PlaySELoop(fireLoop);
}

void nearTheStove(BXGame& game, int id) {
    const auto* view = std::find_if(std::begin(byTheStove), std::end(byTheStove), [&](const View& v) { return v.id == id; });
    if (view == std::end(byTheStove)) return;
    layView(game, *view);
    if (game.Yes(k11StoveOn)) game.PlaySELoop(fireLoop);
}

void stoveSwitch(BXGame& game, int) {
    showPicture(game, "d11stoveSwitch");
    if (game.No(k11StoveOn)) return spot(game, 0, 0, 640, 640, 2086);
    game.makeParts("d11stoveSwitchOn", "");
}

void switchStoveOn(BXGame& game, int) {
    game.setIt(k11StoveOn, 1);
    game.playEvent(events::stoveSwitchOn);
}

void toTheHall(BXGame& game, int) { game.moveRoom(2, 2); }

// ---- room 1: the kitchen --------------------------------------------------------------

// The plate cupboard behind the right door, without the sound of its opening (2140 is the
// way back to it).
// clang-format off: a table laid out by hand
constexpr View plateCupboard{
    .id = 2139, .picture = "d13doorR_R_open",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 640, .to = 2124, .toWhenSet = 2131, .byFlag = k13doorRLOpen},
        {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2141},
    },
    .item = {.key = itemDish1, .x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2003}};
// clang-format on

// clang-format off: a table laid out by hand
constexpr View leftCupboardDoors{
    .id = 2088, .picture = "d13doorL",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 640, .to = 2089},
        {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2090, .toWhenSet = 2095, .byFlag = k13doorLOpen},
    }};
// clang-format on

// clang-format off: a table laid out by hand
constexpr View cup{
    .id = 2115, .picture = "d13cup%d", .pictureFlag = k13cocoaSet,
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = 2116},
    }};
// clang-format on

// A dish in the washer: its overlay while the flag holds.
struct DishOverlay {
    const char* picture;
    const char* whileSet;
};

// Laid in this order: the second dish below the first.
constexpr DishOverlay dishOverlays[] = {
    {.picture = "d13washerDishDirt2", .whileSet = k13dish2Set},
    {.picture = "d13washerDish2", .whileSet = k13dish2Wash},
    {.picture = "d13washerDishDirt1", .whileSet = k13dish1Set},
    {.picture = "d13washerDish1", .whileSet = k13dish1Wash},
};

// Every fresh entry into the left cupboard starts its button sequence anew.
void leftCupboard(BXGame& game, int) {
    game.clearLockEntry(2090);
    layView(game, leftCupboardDoors);
}

void cooker(BXGame& game, int) {
    game.makeLockPanel(2098);
    game.makeText("電磁調理器だ。", "It is an electromagnetic cooker.");
}

// The running tap fills the pot, else the jug; anything else turns the tap off again.
void runningTap(BXGame& game, int) {
    if (useItem(game, {.item = itemPot, .flag = d13PotWaterFilled, .event = events::potFilled})) return;
    if (useItem(game, {.item = itemWater, .flag = k31FlowerPotWaterFilled, .event = events::pitcherFilled})) return;
    game.makeDetailView(2106);
}

// The valve cupboard: opened with a creak on the way in (2112), silently when the valve
// event returns to it (2113).
void valveCupboard(BXGame& game, int id) {
    showPicture(game, "d13BulbDoorOpen%d", d13BulbOpen);
    if (id == 2112) game.PlaySE(lockerOpen);
    if (game.No(d13BulbOpen)) spot(game, 0, 0, 640, 640, 2114);
}

// The cup's message says what is in it.
void cocoaCup(BXGame& game, int) {
    layView(game, cup);
    if (game.itKey(k13cocoaSet) == 1) game.makeText("ココアの粉の入ったカップだ", "a cup with cocoa powder.");
    if (game.itKey(k13cocoaSet) == 2) game.makeText("ココアだ", "a cup of coca.");
}

// Back to the cup after the pour, with the message shown after the rebuild has cleared the bar.
void backToCup(BXGame& game, const char* jp, const char* en) {
    later(game, 0.6f, [&game, jp, en] {
        game.makeDetailView(2115);
        game.makeText(jp, en);
    });
}

// Cocoa powder first, then hot water on it; anything else does nothing.
void fillCup(BXGame& game, int) {
    if (useItem(game, {.item = itemCocoaCan, .flag = k13cocoaSet, .value = 1})) {
        game.PlaySE("cocoaPowder");
        return backToCup(game, "ココアを入れた", "put cocoa powder.");
    }
    if (game.itKey(k13cocoaSet) == 1 && useItem(game, {.item = itemPot3, .flag = k13cocoaSet, .value = 2})) {
        game.PlaySE("hotwaterFromPod1s");
        backToCup(game, "お湯を注いだ", "poured hot water..");
    }
}

void runWasher(BXGame& game, int) { game.playEvent(events::dishwasher); }

// The open washer greets only an empty first look (2119): any dish inside clears the bar.
void washerInside(BXGame& game, int id) {
    showPicture(game, "d13washerOpen");
    if (id == 2119) {
        game.PlaySE("refrigeratorOpen");
        game.makeText("食洗機のようだ。", "It looks like a dishwasher.");
    }
    for (const DishOverlay& dish : dishOverlays) {
        if (!game.Yes(dish.whileSet)) continue;
        game.makeParts(dish.picture, "");
        game.makeText("", "");
    }
    spot(game, 0, 200, 640, 640, 2121);
    spot(game, 0, 0, 640, 200, 2117);
}

// A dish goes in; once both are washed the rack comes up instead.
void loadWasher(BXGame& game, int) {
    if (!useItem(game, {.item = itemDish1, .flag = k13dish1Set}))
        useItem(game, {.item = itemDish2, .flag = k13dish2Set});
    game.makeDetailView(game.Yes(k13dish1Wash) && game.Yes(k13dish2Wash) ? 2122 : 2120);
}

void plateShelf(BXGame& game, int id) {
    layView(game, plateCupboard);
    if (id == 2139) game.PlaySE(lockerOpen);
}

// ---- the catalogue --------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr ItemAction actions[] = {
    {.id = 2084, .item = items::memo2, .flag = memo2Burn, .event = events::memoRevealed, .refusal = {.view = 2079}},
    {.id = 2105, .item = itemPot2, .flag = k13PotWaterBoiled, .event = events::waterBoiled},
    {.id = 2114, .item = itemWrench, .flag = d13BulbOpen, .event = events::valveOpened,
     .refusal = {.text = {"バルブが閉まっている。", "Valve is closed."}}},
};
// clang-format on

constexpr Scripted scripted[] = {
    {.id = 2025, .build = tapedBox},
    {.id = 2026, .build = tapedBox},
    {.id = 2029, .build = lockPanel},
    {.id = 2044, .build = lockPanel},
    {.id = 2054, .build = entranceDoors},
    {.id = 2058, .build = lockPanel},
    {.id = 2065, .build = lockPanel},
    {.id = 2072, .build = rightDrawer},
    {.id = 2073, .build = lockPanel},
    {.id = 2079, .build = livingRoom},
    {.id = 2080, .build = nearTheStove},
    {.id = 2081, .build = nearTheStove},
    {.id = 2082, .build = nearTheStove},
    {.id = 2085, .build = stoveSwitch},
    {.id = 2086, .build = switchStoveOn},
    {.id = 2087, .build = toTheHall},
    {.id = 2088, .build = leftCupboard},
    {.id = 2090, .build = lockPanel},
    {.id = 2098, .build = cooker},
    {.id = 2109, .build = runningTap},
    {.id = 2112, .build = valveCupboard},
    {.id = 2113, .build = valveCupboard},
    {.id = 2115, .build = cocoaCup},
    {.id = 2116, .build = fillCup},
    {.id = 2118, .build = runWasher},
    {.id = 2119, .build = washerInside},
    {.id = 2120, .build = washerInside},
    {.id = 2121, .build = loadWasher},
    {.id = 2124, .build = lockPanel},
    {.id = 2132, .build = lockPanel},
    {.id = 2139, .build = plateShelf},
    {.id = 2140, .build = plateShelf},
};

}  // namespace

Content rooms01Details() {
    return {.views = views, .actions = actions, .scripted = scripted};
}

}  // namespace detail_views
