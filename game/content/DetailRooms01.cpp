// Detail views of the entrance hall (room 0) and the living room with its kitchen (room 1).
#include <algorithm>
#include <iterator>

#include "DetailCatalogue.h"
#include "EventTimelines.h"
#include "Items.h"
#include "game/DetailToolkit.h"
#include "registry/Ids.h"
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
    {.id = detail_id::openBox, .picture = "d00boxOpen", .sound = "BoxOpen03"},
    {.id = detail_id::entranceLights, .picture = "d00light_%d", .pictureFlag = k01lightOn},
    {.id = detail_id::plate, .picture = "d00plate"},
    {.id = detail_id::table, .picture = "d00table",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 250, .to = detail_id::plate},
         {.x1 = 250, .y1 = 200, .x2 = 470, .y2 = 400, .to = detail_id::hallFruit},
         {.x1 = 450, .y1 = 370, .x2 = 640, .y2 = 550, .to = detail_id::tapedBox},
     }},
    {.id = detail_id::hallFruit, .picture = "d00fruit"},
    {.id = detail_id::movedPicture, .picture = "d01pictureMove", .sound = "moveFrame01",
     .item = {.key = itemKnife, .x1 = 400, .y1 = 150, .x2 = 600, .y2 = 300, .tag = pickup_tag::knife}},
    // room 1: drawers
    {.id = detail_id::leftDrawer, .picture = "d10drawerL",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = locks::drawerLDials, .toWhenSet = detail_id::leftDrawerOpen, .byFlag = k10LOpen},
     }},
    {.id = detail_id::leftDrawerOpen, .picture = "d10drawerLOpen", .sound = "DrawerOpen2",
     .item = {.key = itemKeyStairs, .x1 = 100, .y1 = 200, .x2 = 600, .y2 = 500, .tag = pickup_tag::keyStairs}},
    {.id = detail_id::rightDrawerOpen, .picture = "d10drawerROpen", .sound = "DrawerOpen2",
     .item = {.key = itemWrench, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = pickup_tag::wrench}},
    {.id = detail_id::livingFruit, .picture = "d10fruit"},
    // room 1: kitchen
    {.id = detail_id::leftCupboardLeftOpen, .picture = "d13doorLL_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = locks::doorLButtons, .toWhenSet = detail_id::leftCupboardRightOpen, .byFlag = k13doorLOpen},
     },
     .item = {.key = itemCocoaCan, .x1 = 0, .y1 = 100, .x2 = 300, .y2 = 300, .tag = pickup_tag::cocoaCan}},
    {.id = detail_id::leftCupboardRightOpen, .picture = "d13doorLR_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 640, .to = detail_id::leftCupboardLeftOpen},
         {.x1 = 320, .y1 = 0, .x2 = 640, .y2 = 400, .to = detail_id::cupboardDish},
     }},
    {.id = detail_id::cupboardDish, .picture = "d13doorLR_dish"},
    {.id = detail_id::kitchenCounter, .picture = "d13kitchenC", .stopsSounds = true,
     .spots = {
         {.x1 = 0, .y1 = 100, .x2 = 200, .y2 = 550, .to = locks::cookerDials, .toWhenSet = detail_id::cookerOn, .byFlag = k13rangeOn},
         {.x1 = 200, .y1 = 190, .x2 = 430, .y2 = 550, .to = detail_id::sink},
         {.x1 = 200, .y1 = 50, .x2 = 450, .y2 = 190, .to = detail_id::valveDoor},
         {.x1 = 430, .y1 = 190, .x2 = 600, .y2 = 400, .to = detail_id::cocoaCup},
         {.x1 = 450, .y1 = 50, .x2 = 640, .y2 = 190, .to = detail_id::washer},
     }},
    {.id = detail_id::cookerOn, .picture = "d13rangeOn", .message = {"電磁調理器がOnになった", " The electromagnetic cooker turned on"},
     .spots = {
         {.x1 = 0, .y1 = 200, .x2 = 640, .y2 = 600, .to = detail_id::boilWater},
     }},
    {.id = detail_id::sink, .picture = "d13sink", .stopsSounds = true,
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::sinkDry, .toWhenSet = detail_id::sinkRunning, .byFlag = d13BulbOpen},
     }},
    {.id = detail_id::sinkRunning, .picture = "d13sinkWater1", .loop = "faucet3s",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::runningTap},
     }},
    {.id = detail_id::sinkDry, .picture = "d13sinkWater0", .message = {"水が出ない", "Water does not come out."},
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::sink},
     }},
    {.id = detail_id::valveDoor, .picture = "d13BulbDoor",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::valveCupboard},
     }},
    {.id = detail_id::washer, .picture = "d13washer",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::washerInside},
         {.x1 = 0, .y1 = 300, .x2 = 200, .y2 = 450, .to = detail_id::runWasher},
     }},
    {.id = detail_id::washedDishes, .picture = "d13washerDishUp"},
    {.id = detail_id::rightCupboard, .picture = "d13doorR",
     .spots = {
         {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 640, .to = locks::doorRLSwitches, .toWhenSet = detail_id::rightCupboardLeftOpen, .byFlag = k13doorRLOpen},
         {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = locks::doorRRDials, .toWhenSet = detail_id::plateShelf, .byFlag = k13doorRROpen},
     }},
    {.id = detail_id::rightCupboardLeftOpen, .picture = "d13doorR_L_open", .sound = lockerOpen,
     .spots = {
         {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = locks::doorRRDials, .toWhenSet = detail_id::plateShelf, .byFlag = k13doorRROpen},
     },
     .item = {.key = itemPot, .x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .tag = pickup_tag::pot}},
    {.id = detail_id::dialCard, .picture = "d13doorR_R_mark"},
};
// clang-format on

// ---- room 0 --------------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr View closedEntranceDoors{
    .id = detail_id::entranceDoors, .picture = "d01doors",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = locks::doorSwitches},
    }};
// clang-format on

// The taped box: the knife cuts the tape as soon as the box is opened with it selected.
void tapedBox(DetailToolkit& game, int id) {
    showPicture(game, "d00box%d", k00tapeCut);
    if (game.Yes(k00tapeCut)) return spot(game, 0, 0, 640, 640, detail_id::openBox);
    if (useItem(game, {.item = itemKnife, .event = events::tapeCut})) return;
    spot(game, 0, 0, 640, 640, detail_id::tapedBoxAgain);
    if (id == detail_id::tapedBoxAgain) game.PlaySE("dontOpen03");
}

// Once open, the doors are a way into the living room rather than a view.
void entranceDoors(DetailToolkit& game, int) {
    if (game.Yes(k01Open)) return game.moveRoom(1, 0);
    layView(game, closedEntranceDoors);
}

// ---- room 1: drawers and the stove ----------------------------------------------------

// The views within earshot of the stove: the fire crackles in them while it burns.
// clang-format off: a table laid out by hand
constexpr View byTheStove[] = {
    {.id = detail_id::wineCellar, .picture = "d11wineCeller"},
    {.id = detail_id::book, .picture = "d11book"},
    {.id = detail_id::thermometer, .picture = "d11galileo%d", .pictureFlag = k11StoveOn,
     .message = {"ガリレオ温度計のようだ", "It looks like a Galilean thermometer."}},
};
// clang-format on

void rightDrawer(DetailToolkit& game, int) {
    showPicture(game, "d10drawerR");
    if (game.No(k10ROpen)) return spot(game, 200, 200, 400, 500, locks::drawerRButtons);
    spot(game, 0, 0, 640, 640, detail_id::rightDrawerOpen);
}

// The living room: the thermometer and the book are hidden behind the cupboard doors once
// they stand open, and the stove switch is gone once the stove burns.
void livingRoom(DetailToolkit& game, int) {
    showPicture(game, "d11living%d", k11StoveOn);
    spot(game, 0, 150, 640, 350, detail_id::memoToFire);
    if (game.No(k13doorRROpen)) spot(game, 0, 0, 200, 300, detail_id::thermometer);
    if (game.No(k13doorLOpen)) spot(game, 400, 0, 640, 200, detail_id::book);
    if (game.No(k11StoveOn)) return spot(game, 500, 200, 640, 400, detail_id::stoveSwitch);
    game.playEvent(events::stoveFireClose);
    game.PlaySELoop(fireLoop);
}

void nearTheStove(DetailToolkit& game, int id) {
    const auto* view = std::find_if(std::begin(byTheStove), std::end(byTheStove), [&](const View& v) { return v.id == id; });
    if (view == std::end(byTheStove)) return;
    layView(game, *view);
    if (game.Yes(k11StoveOn)) game.PlaySELoop(fireLoop);
}

void stoveSwitch(DetailToolkit& game, int) {
    showPicture(game, "d11stoveSwitch");
    if (game.No(k11StoveOn)) return spot(game, 0, 0, 640, 640, detail_id::switchStoveOn);
    game.makeParts("d11stoveSwitchOn", "");
}

void switchStoveOn(DetailToolkit& game, int) {
    game.setIt(k11StoveOn, 1);
    game.playEvent(events::stoveSwitchOn);
}

void toTheHall(DetailToolkit& game, int) { game.moveRoom(2, 2); }

// ---- room 1: the kitchen --------------------------------------------------------------

// The plate cupboard behind the right door, without the sound of its opening (plateShelfAgain is the
// way back to it).
// clang-format off: a table laid out by hand
constexpr View plateCupboard{
    .id = detail_id::plateShelf, .picture = "d13doorR_R_open",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 640, .to = locks::doorRLSwitches, .toWhenSet = detail_id::rightCupboardLeftOpen, .byFlag = k13doorRLOpen},
        {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::dialCard},
    },
    .item = {.key = itemDish1, .x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .tag = pickup_tag::dish1}};
// clang-format on

// clang-format off: a table laid out by hand
constexpr View leftCupboardDoors{
    .id = detail_id::leftCupboard, .picture = "d13doorL",
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 300, .y2 = 640, .to = detail_id::leftCupboardLeftOpen},
        {.x1 = 300, .y1 = 0, .x2 = 640, .y2 = 640, .to = locks::doorLButtons, .toWhenSet = detail_id::leftCupboardRightOpen, .byFlag = k13doorLOpen},
    }};
// clang-format on

// clang-format off: a table laid out by hand
constexpr View cup{
    .id = detail_id::cocoaCup, .picture = "d13cup%d", .pictureFlag = k13cocoaSet,
    .spots = {
        {.x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .to = detail_id::fillCup},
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
void leftCupboard(DetailToolkit& game, int) {
    game.clearLockEntry(locks::doorLButtons);
    layView(game, leftCupboardDoors);
}

void cooker(DetailToolkit& game, int) {
    game.makeLockPanel(locks::cookerDials);
    game.makeText("電磁調理器だ。", "It is an electromagnetic cooker.");
}

// The running tap fills the pot, else the jug; anything else turns the tap off again.
void runningTap(DetailToolkit& game, int) {
    if (useItem(game, {.item = itemPot, .flag = d13PotWaterFilled, .event = events::potFilled})) return;
    if (useItem(game, {.item = itemWater, .flag = k31FlowerPotWaterFilled, .event = events::pitcherFilled})) return;
    game.makeDetailView(detail_id::sink);
}

// The valve cupboard: opened with a creak on the way in (valveCupboard), silently when
// the valve event returns to it (valveCupboardAgain).
void valveCupboard(DetailToolkit& game, int id) {
    showPicture(game, "d13BulbDoorOpen%d", d13BulbOpen);
    if (id == detail_id::valveCupboard) game.PlaySE(lockerOpen);
    if (game.No(d13BulbOpen)) spot(game, 0, 0, 640, 640, detail_id::openValve);
}

// The cup's message says what is in it.
void cocoaCup(DetailToolkit& game, int) {
    layView(game, cup);
    if (game.itKey(k13cocoaSet) == 1) game.makeText("ココアの粉の入ったカップだ", "a cup with cocoa powder.");
    if (game.itKey(k13cocoaSet) == 2) game.makeText("ココアだ", "a cup of coca.");
}

// Back to the cup after the pour, with the message shown after the rebuild has cleared the bar.
void backToCup(DetailToolkit& game, const char* jp, const char* en) {
    later(game, 0.6f, [&game, jp, en] {
        game.makeDetailView(detail_id::cocoaCup);
        game.makeText(jp, en);
    });
}

// Cocoa powder first, then hot water on it; anything else does nothing.
void fillCup(DetailToolkit& game, int) {
    if (useItem(game, {.item = itemCocoaCan, .flag = k13cocoaSet, .value = 1})) {
        game.PlaySE("cocoaPowder");
        return backToCup(game, "ココアを入れた", "put cocoa powder.");
    }
    if (game.itKey(k13cocoaSet) == 1 && useItem(game, {.item = itemPot3, .flag = k13cocoaSet, .value = 2})) {
        game.PlaySE("hotwaterFromPod1s");
        backToCup(game, "お湯を注いだ", "poured hot water..");
    }
}

void runWasher(DetailToolkit& game, int) { game.playEvent(events::dishwasher); }

// The open washer greets only an empty first look (washerInside): any dish inside clears the bar.
void washerInside(DetailToolkit& game, int id) {
    showPicture(game, "d13washerOpen");
    if (id == detail_id::washerInside) {
        game.PlaySE("refrigeratorOpen");
        game.makeText("食洗機のようだ。", "It looks like a dishwasher.");
    }
    for (const DishOverlay& dish : dishOverlays) {
        if (!game.Yes(dish.whileSet)) continue;
        game.makeParts(dish.picture, "");
        game.makeText("", "");
    }
    spot(game, 0, 200, 640, 640, detail_id::loadWasher);
    spot(game, 0, 0, 640, 200, detail_id::washer);
}

// A dish goes in; once both are washed the rack comes up instead.
void loadWasher(DetailToolkit& game, int) {
    if (!useItem(game, {.item = itemDish1, .flag = k13dish1Set}))
        useItem(game, {.item = itemDish2, .flag = k13dish2Set});
    game.makeDetailView(game.Yes(k13dish1Wash) && game.Yes(k13dish2Wash) ? detail_id::washedDishes : detail_id::washerInsideAgain);
}

void plateShelf(DetailToolkit& game, int id) {
    layView(game, plateCupboard);
    if (id == detail_id::plateShelf) game.PlaySE(lockerOpen);
}

// ---- the catalogue --------------------------------------------------------------------

// clang-format off: a table laid out by hand
constexpr ItemAction actions[] = {
    {.id = detail_id::memoToFire, .item = items::memo2, .flag = memo2Burn, .event = events::memoRevealed, .refusal = {.view = detail_id::livingRoom}},
    {.id = detail_id::boilWater, .item = itemPot2, .flag = k13PotWaterBoiled, .event = events::waterBoiled},
    {.id = detail_id::openValve, .item = itemWrench, .flag = d13BulbOpen, .event = events::valveOpened,
     .refusal = {.text = {"バルブが閉まっている。", "Valve is closed."}}},
};
// clang-format on

constexpr Scripted scripted[] = {
    {.id = detail_id::tapedBox, .build = tapedBox},
    {.id = detail_id::tapedBoxAgain, .build = tapedBox},
    {.id = locks::lightPanel, .build = lockPanel},
    {.id = locks::doorSwitches, .build = lockPanel},
    {.id = detail_id::entranceDoors, .build = entranceDoors},
    {.id = locks::pictureFrames, .build = lockPanel},
    {.id = locks::drawerLDials, .build = lockPanel},
    {.id = detail_id::rightDrawer, .build = rightDrawer},
    {.id = locks::drawerRButtons, .build = lockPanel},
    {.id = detail_id::livingRoom, .build = livingRoom},
    {.id = detail_id::wineCellar, .build = nearTheStove},
    {.id = detail_id::book, .build = nearTheStove},
    {.id = detail_id::thermometer, .build = nearTheStove},
    {.id = detail_id::stoveSwitch, .build = stoveSwitch},
    {.id = detail_id::switchStoveOn, .build = switchStoveOn},
    {.id = detail_id::toTheHall, .build = toTheHall},
    {.id = detail_id::leftCupboard, .build = leftCupboard},
    {.id = locks::doorLButtons, .build = lockPanel},
    {.id = locks::cookerDials, .build = cooker},
    {.id = detail_id::runningTap, .build = runningTap},
    {.id = detail_id::valveCupboard, .build = valveCupboard},
    {.id = detail_id::valveCupboardAgain, .build = valveCupboard},
    {.id = detail_id::cocoaCup, .build = cocoaCup},
    {.id = detail_id::fillCup, .build = fillCup},
    {.id = detail_id::runWasher, .build = runWasher},
    {.id = detail_id::washerInside, .build = washerInside},
    {.id = detail_id::washerInsideAgain, .build = washerInside},
    {.id = detail_id::loadWasher, .build = loadWasher},
    {.id = locks::doorRLSwitches, .build = lockPanel},
    {.id = locks::doorRRDials, .build = lockPanel},
    {.id = detail_id::plateShelf, .build = plateShelf},
    {.id = detail_id::plateShelfAgain, .build = plateShelf},
};

}  // namespace

Content rooms01Details() {
    return {.views = views, .actions = actions, .scripted = scripted};
}

}  // namespace detail_views
