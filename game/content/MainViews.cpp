// The main views of the seven rooms, what entering them does, and the way back from every
// detail view.
#include "MainViews.h"

#include <algorithm>

namespace {

using enum HotspotCondition;

// Ties a set of buttons to one main view. Views that both turn ways and have no way back need no
// row, since bottomButtonsAt fills them in.
struct BottomButtonRow {
    int code;
    BottomButtons buttons;
};

// The views with back set are the same seven that have a row in mainViewExits. No check compares
// the two tables, so give a view its back button and its exit together: a button without an exit
// row would find null in mainViewExitAt.
constexpr BottomButtonRow bottomButtonRows[] = {
    {.code = view_code::entranceDoorWall, .buttons = {.left = true, .back = false, .right = false}},
    {.code = view_code::entranceFramesWall, .buttons = {.left = false, .back = false, .right = true}},
    {.code = view_code::droneRoom, .buttons = {.left = false, .back = false, .right = true}},
    {.code = view_code::bedroomSideWall, .buttons = {.left = false, .back = false, .right = true}},
    {.code = view_code::livingDrawers, .buttons = {.left = true, .back = true, .right = true}},
    {.code = view_code::batteryLanding, .buttons = {.left = false, .back = true, .right = false}},
    {.code = view_code::attic, .buttons = {.left = false, .back = true, .right = false}},
    {.code = view_code::hallCounter, .buttons = {.left = false, .back = true, .right = true}},
    {.code = view_code::hallExitDoor, .buttons = {.left = true, .back = true, .right = false}},
    {.code = view_code::studyDoor, .buttons = {.left = true, .back = true, .right = false}},
    {.code = view_code::bedroomDoorWall, .buttons = {.left = true, .back = true, .right = false}},
};
// Stands in for every view without a row above, such as livingStove, livingHallDoor and kitchen.
constexpr BottomButtons turningOnly{.left = true, .back = false, .right = true};

// A view has one or two flags, with null in the second place when there is one. Whoever reads the
// flags must test for null before looking a key up.
constexpr ViewPicture viewPictures[] = {
    {.code = view_code::entranceDoorWall, .stem = "00_", .flags = {keys::k01lightOn, keys::k01Open}},
    {.code = view_code::entranceFramesWall, .stem = "03_", .flags = {keys::k01lightOn, keys::k01Open}},
    {.code = view_code::batteryLanding, .stem = "22_", .flags = {keys::k31ChainUnlock, nullptr}},
    {.code = view_code::hallCounter, .stem = "31_", .flags = {keys::k31ChainUnlock, keys::k31Flowered}},
    {.code = view_code::droneRoom, .stem = "53_", .flags = {keys::k51btnSet, nullptr}},
};

// Each rectangle is given by two corners, x1 and y1 the lower values, not by a corner and a size
// as in the lock panels' grids. The flag is null exactly where the condition is always. Rows with
// opposite conditions on one flag replace each other: in hallCounter the chain covers the whole
// view until k31ChainUnlock is set, and then the counter and four climbTheStairs rectangles take
// over. Some rectangles overlap, as pictureFrames and table do in entranceFramesWall at x 300 to
// 350, y 200 to 250, so keep the order of the rows when editing.
constexpr MainViewHotspot hotspots[] = {
    {.code = view_code::entranceDoorWall, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 400, .y2 = 250, .tag = detail_id::table},
    {.code = view_code::entranceDoorWall, .when = flagIsZero, .flag = keys::k01Open, .x1 = 0, .y1 = 350, .x2 = 200, .y2 = 640, .tag = detail_id::entranceLights},
    {.code = view_code::entranceDoorWall, .when = flagIsZero, .flag = keys::k01Open, .x1 = 200, .y1 = 250, .x2 = 450, .y2 = 450, .tag = locks::lightPanel},
    {.code = view_code::entranceDoorWall, .when = flagIsNotZero, .flag = keys::k01Open, .x1 = 0, .y1 = 250, .x2 = 640, .y2 = 500, .tag = detail_id::entranceDoors},
    {.code = view_code::entranceFramesWall, .when = always, .flag = nullptr, .x1 = 0, .y1 = 200, .x2 = 350, .y2 = 600, .tag = locks::pictureFrames},
    {.code = view_code::entranceFramesWall, .when = always, .flag = nullptr, .x1 = 350, .y1 = 250, .x2 = 640, .y2 = 450, .tag = detail_id::entranceDoors},
    {.code = view_code::entranceFramesWall, .when = always, .flag = nullptr, .x1 = 300, .y1 = 0, .x2 = 640, .y2 = 250, .tag = detail_id::table},
    {.code = view_code::entranceFramesWall, .when = flagIsZero, .flag = keys::k01Open, .x1 = 550, .y1 = 350, .x2 = 640, .y2 = 640, .tag = detail_id::entranceLights},
    {.code = view_code::livingDrawers, .when = always, .flag = nullptr, .x1 = 150, .y1 = 250, .x2 = 310, .y2 = 400, .tag = detail_id::livingFruit},
    {.code = view_code::livingDrawers, .when = always, .flag = nullptr, .x1 = 200, .y1 = 100, .x2 = 310, .y2 = 250, .tag = detail_id::leftDrawer},
    {.code = view_code::livingDrawers, .when = always, .flag = nullptr, .x1 = 310, .y1 = 50, .x2 = 450, .y2 = 250, .tag = detail_id::rightDrawer},
    {.code = view_code::livingStove, .when = always, .flag = nullptr, .x1 = 0, .y1 = 150, .x2 = 150, .y2 = 350, .tag = detail_id::wineCellar},
    {.code = view_code::livingStove, .when = always, .flag = nullptr, .x1 = 150, .y1 = 100, .x2 = 640, .y2 = 450, .tag = detail_id::livingRoom},
    {.code = view_code::livingHallDoor, .when = always, .flag = nullptr, .x1 = 0, .y1 = 150, .x2 = 500, .y2 = 500, .tag = detail_id::toTheHall},
    {.code = view_code::kitchen, .when = always, .flag = nullptr, .x1 = 0, .y1 = 200, .x2 = 210, .y2 = 550, .tag = detail_id::leftCupboard},
    {.code = view_code::kitchen, .when = always, .flag = nullptr, .x1 = 210, .y1 = 200, .x2 = 540, .y2 = 550, .tag = detail_id::kitchenCounter},
    {.code = view_code::kitchen, .when = always, .flag = nullptr, .x1 = 540, .y1 = 200, .x2 = 640, .y2 = 550, .tag = detail_id::rightCupboard},
    {.code = view_code::batteryLanding, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .tag = detail_id::stairsToCounter},
    {.code = view_code::batteryLanding, .when = always, .flag = nullptr, .x1 = 320, .y1 = 0, .x2 = 640, .y2 = 640, .tag = detail_id::stairsToExitDoor},
    {.code = view_code::hallCounter, .when = flagIsZero, .flag = keys::k31ChainUnlock, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = detail_id::chain},
    {.code = view_code::hallCounter, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 200, .y1 = 0, .x2 = 640, .y2 = 500, .tag = detail_id::counter},
    {.code = view_code::hallCounter, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 0, .y1 = 0, .x2 = 200, .y2 = 250, .tag = detail_id::climbTheStairs},
    {.code = view_code::hallCounter, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 0, .y1 = 250, .x2 = 300, .y2 = 640, .tag = detail_id::climbTheStairs},
    {.code = view_code::hallCounter, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 300, .y1 = 300, .x2 = 400, .y2 = 640, .tag = detail_id::climbTheStairs},
    {.code = view_code::hallCounter, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 400, .y1 = 430, .x2 = 460, .y2 = 640, .tag = detail_id::climbTheStairs},
    {.code = view_code::hallExitDoor, .when = always, .flag = nullptr, .x1 = 200, .y1 = 500, .x2 = 600, .y2 = 640, .tag = detail_id::stairwellLights},
    {.code = view_code::hallExitDoor, .when = always, .flag = nullptr, .x1 = 300, .y1 = 0, .x2 = 640, .y2 = 500, .tag = detail_id::exitDoor},
    {.code = view_code::attic, .when = always, .flag = nullptr, .x1 = 0, .y1 = 500, .x2 = 320, .y2 = 640, .tag = detail_id::atticWindow},
    {.code = view_code::attic, .when = always, .flag = nullptr, .x1 = 320, .y1 = 0, .x2 = 640, .y2 = 640, .tag = detail_id::toTheDroneRoom},
    {.code = view_code::studyDoor, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = detail_id::studyDoor},
    {.code = view_code::droneRoom, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 200, .y2 = 500, .tag = detail_id::droneSpot},
    {.code = view_code::droneRoom, .when = always, .flag = nullptr, .x1 = 320, .y1 = 0, .x2 = 640, .y2 = 300, .tag = detail_id::drawerChest},
    {.code = view_code::bedroomSideWall, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 150, .y2 = 500, .tag = detail_id::sideTable},
    {.code = view_code::bedroomSideWall, .when = always, .flag = nullptr, .x1 = 150, .y1 = 0, .x2 = 480, .y2 = 500, .tag = detail_id::wall},
    {.code = view_code::bedroomSideWall, .when = always, .flag = nullptr, .x1 = 480, .y1 = 0, .x2 = 640, .y2 = 400, .tag = detail_id::chair},
};

// Two rows stand out. The attic is the one exit with an event, stairsDown, and batteryLanding is
// the one that clears the fallen battery's marker, the counterpart of the batteryMarker event in
// its entry row. If that entry is moved to another view, the clearing has to move with it.
constexpr MainViewExit mainViewExits[] = {
    {.code = view_code::livingDrawers, .room = 0, .dir = 0, .event = 0, .clearFallenBatteryMarker = false},
    {.code = view_code::batteryLanding, .room = 1, .dir = 2, .event = 0, .clearFallenBatteryMarker = true},
    {.code = view_code::hallCounter, .room = 2, .dir = 2, .event = 0, .clearFallenBatteryMarker = false},
    {.code = view_code::hallExitDoor, .room = 2, .dir = 2, .event = 0, .clearFallenBatteryMarker = false},
    {.code = view_code::attic, .room = 0, .dir = 0, .event = events::stairsDown, .clearFallenBatteryMarker = false},
    {.code = view_code::studyDoor, .room = 4, .dir = 0, .event = 0, .clearFallenBatteryMarker = false},
    {.code = view_code::bedroomDoorWall, .room = 5, .dir = 0, .event = 0, .clearFallenBatteryMarker = false},
};

using keys::itemLithiumBattery;

// A view has one row here, so everything that entering it does must fit together in that row. The
// two locks named for clearing are both of the kinds that take a series of presses. The stove's
// event asks for k11StoveOn at 1. The battery's item carries the pickup tag that items::pickUpOf
// turns into the same itemLithiumBattery key, and because the row asks for that key at 0, it no
// longer applies once the key has another value.
constexpr MainViewEntry entries[] = {
    {.code = view_code::entranceFramesWall, .clearsLockEntry = locks::pictureFrames},
    {.code = view_code::livingDrawers, .clearsLockEntry = locks::drawerRButtons},
    {.code = view_code::livingStove, .when = {{{.key = keys::k11StoveOn, .value = 1}}}, .event = events::stoveFireMain},
    // The drone dropped the battery and it still lies in the landing.
    {.code = view_code::batteryLanding, .when = {{{.key = keys::k51droneFly, .value = 1}, {.key = itemLithiumBattery, .value = 0}}}, .event = events::batteryMarker, .item = {.key = itemLithiumBattery, .x1 = 400, .y1 = 0, .x2 = 640, .y2 = 200, .tag = pickup_tag::lithiumBattery}},
};

using enum BackStep;

// Lists the views whose way back differs from a plain return to the main view; the rest are left
// to backRuleFor. Parents can be chained, one step for each press: openTheBox leads to keyBox,
// then leftDoor, then wall, and wall has no row, so the next step is the main view. A chain must
// not form a loop, or the player could not leave it. Lock ids and detail ids share the id column,
// so the two sets of numbers must not overlap. Rows that lead to the main view have parent 0.
constexpr BackRule backRules[] = {
    {.id = detail_id::tapedBox, .step = parentView, .parent = detail_id::table},
    {.id = detail_id::tapedBoxAgain, .step = parentView, .parent = detail_id::table},
    {.id = detail_id::openBox, .step = parentView, .parent = detail_id::table},
    {.id = detail_id::plate, .step = parentView, .parent = detail_id::table},
    {.id = detail_id::book, .step = parentView, .parent = detail_id::livingRoom},
    {.id = detail_id::thermometer, .step = parentView, .parent = detail_id::livingRoom},
    {.id = detail_id::stoveSwitch, .step = parentView, .parent = detail_id::livingRoom},
    {.id = detail_id::leftCupboardLeftOpen, .step = parentView, .parent = detail_id::leftCupboard},
    {.id = locks::doorLButtons, .step = parentView, .parent = detail_id::leftCupboard},
    {.id = detail_id::cupboardDish, .step = parentView, .parent = detail_id::leftCupboard},
    {.id = locks::cookerDials, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::cookerOn, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::sink, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::sinkRunning, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::sinkDry, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::valveDoor, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::valveCupboard, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::valveCupboardAgain, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::cocoaCup, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::washer, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::washerInside, .step = parentView, .parent = detail_id::kitchenCounter},
    {.id = detail_id::dialCard, .step = parentView, .parent = detail_id::plateShelfAgain},
    {.id = detail_id::painting, .step = parentView, .parent = detail_id::counter},
    {.id = detail_id::counterDoors, .step = parentView, .parent = detail_id::counter},
    {.id = detail_id::flowerPot, .step = parentView, .parent = detail_id::counter},
    {.id = locks::counterLDials, .step = parentView, .parent = detail_id::counterDoors},
    {.id = locks::counterRButtons, .step = parentView, .parent = detail_id::counterDoors},
    {.id = locks::doorKeypad, .step = parentView, .parent = detail_id::exitDoor},
    {.id = locks::partsPanel, .step = parentView, .parent = detail_id::exitDoor},
    {.id = locks::drawerButtons, .step = parentView, .parent = detail_id::drawerChest},
    {.id = detail_id::batterySlot, .step = parentView, .parent = detail_id::drawerChest},
    {.id = detail_id::batterySlotFilled, .step = parentView, .parent = detail_id::drawerChest},
    {.id = locks::sideButtons, .step = parentView, .parent = detail_id::sideTableAgain},
    {.id = detail_id::sideBoxOpen, .step = parentView, .parent = detail_id::sideTableAgain},
    {.id = detail_id::leftDoor, .step = parentView, .parent = detail_id::wall},
    {.id = detail_id::wine, .step = parentView, .parent = detail_id::wall},
    {.id = detail_id::fireplace, .step = parentView, .parent = detail_id::wall},
    {.id = detail_id::rightDoor, .step = parentView, .parent = detail_id::wall},
    {.id = detail_id::logs, .step = parentView, .parent = detail_id::wall},
    {.id = locks::doorLDigits, .step = parentView, .parent = detail_id::leftDoor},
    {.id = detail_id::leftDoorOpen, .step = parentView, .parent = detail_id::leftDoor},
    {.id = detail_id::markCards, .step = parentView, .parent = detail_id::leftDoor},
    {.id = detail_id::keyBox, .step = parentView, .parent = detail_id::leftDoor},
    {.id = locks::doorLDLetters, .step = parentView, .parent = detail_id::leftDoor},
    {.id = detail_id::leftLowerDoorOpen, .step = parentView, .parent = detail_id::leftDoor},
    {.id = detail_id::openTheBox, .step = parentView, .parent = detail_id::keyBox},
    {.id = locks::doorRDials, .step = parentView, .parent = detail_id::rightDoor},
    {.id = detail_id::rightDoorOpen, .step = parentView, .parent = detail_id::rightDoor},
    {.id = detail_id::rightDoorMark, .step = parentView, .parent = detail_id::rightDoor},
    {.id = locks::doorRDDials, .step = parentView, .parent = detail_id::rightDoor},
    {.id = detail_id::rightLowerDoorOpen, .step = parentView, .parent = detail_id::rightDoor},
    {.id = detail_id::livingRoom, .step = mainViewSilenced, .parent = 0},
    {.id = detail_id::wineCellar, .step = mainViewSilenced, .parent = 0},
    {.id = detail_id::droneSpot, .step = mainViewClearingMarker, .parent = 0},
    {.id = detail_id::flyDrone, .step = mainViewClearingMarker, .parent = 0},
};

// Every row of the main-view tables names a view the player can stand in, and no view has
// two rows where one is looked up.
template <class Row, std::size_t n>
constexpr bool namesMainViews(const Row (&rows)[n], bool unique) {
    // Works on any table whose rows have a code member, and runs at compile time in the assertions
    // below.
    for (std::size_t i = 0; i < n; ++i) {
        if (!view_code::isMainView(rows[i].code)) return false;
        // With unique false the inner loop ends before its first step, so just the view codes are
        // tested. Starting at i + 1 compares each pair once and keeps a row from being matched
        // with itself.
        for (std::size_t j = i + 1; unique && j < n; ++j)
            if (rows[i].code == rows[j].code) return false;
    }
    return true;
}
// These tables are searched by findRow, which would silently ignore the second row of a view, so
// repeats are refused here.
static_assert(namesMainViews(bottomButtonRows, true), "a bottom-button row names no main view, or one twice");
static_assert(namesMainViews(viewPictures, true), "a picture row names no main view, or one twice");
// Repeats are allowed because a view may hold many hotspots; hallCounter alone has six rows. They
// are handed out as a whole span instead of being looked up one by one.
static_assert(namesMainViews(hotspots, false), "a hotspot lies in no main view");
static_assert(namesMainViews(mainViewExits, true), "an exit row names no main view, or one twice");
// The entries are handed out whole too, yet a view may have just one. An extra effect for a view
// belongs in its existing row.
static_assert(namesMainViews(entries, true), "an entry row names no main view, or one twice");

// The member pointer picks the field to compare, so one search serves tables keyed by code and the
// back rules keyed by id. The result points into the constant table and stays valid for the whole
// run; null means that no row matches. The back rules have no check for repeats, so there the
// first row of an id decides.
template <class Row, std::size_t n, class Key, class Field>
const Row* findRow(const Row (&rows)[n], Key key, Field field) {
    const auto found = std::find_if(std::begin(rows), std::end(rows), [&](const Row& row) { return row.*field == key; });
    return found == std::end(rows) ? nullptr : &*found;
}

}  // namespace

// Answers for any code, even one that is no main view, so a mistyped code shows both turning
// buttons instead of failing.
BottomButtons bottomButtonsAt(int code) {
    const BottomButtonRow* row = findRow(bottomButtonRows, code, &BottomButtonRow::code);
    return row ? row->buttons : turningOnly;
}

// Null is an ordinary answer here: just five views have a picture row, and kitchen, for one, has
// none.
const ViewPicture* viewPictureAt(int code) { return findRow(viewPictures, code, &ViewPicture::code); }

// Holds the hotspots of all main views, whatever their conditions. The reader has to pick out the
// current view's code and test each row's flag itself, at the time of use, because the flags
// change during play.
std::span<const MainViewHotspot> mainViewHotspots() { return hotspots; }

// Rows come with their conditions untested. Those of batteryLanding must both hold, k51droneFly at
// 1 and itemLithiumBattery at 0, for the battery to be lying there.
std::span<const MainViewEntry> mainViewEntries() { return entries; }

// Null means that the view has no way back, as with kitchen or livingStove, whose bottom buttons
// just turn.
const MainViewExit* mainViewExitAt(int code) { return findRow(mainViewExits, code, &MainViewExit::code); }

// Returns a copy and never fails: an id without a row gets a rule that leads to the main view and
// carries the id asked for. So book gives livingRoom as its parent, while table gives mainView
// with parent 0. A new detail view that should return to another detail view needs its own row, or
// it will skip that parent without any error.
BackRule backRuleFor(int id) {
    const BackRule* rule = findRow(backRules, id, &BackRule::id);
    return rule ? *rule : BackRule{.id = id, .step = mainView, .parent = 0};
}
