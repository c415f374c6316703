#pragma once
// Every id of the house, declared once, one enum per kind. Tables and tests use these names;
// the numbers are those the saved games, the driver's dumps and the scripts already carry, so
// they stay as they are. The hotspot kinds (which handler a hotspot's tap goes to) are the
// scene's own, in game/BXGame.h; a kind is never compared with a tag, so the lock kind and
// the battery's pick-up tag may share 2001.
#include <array>
#include <cstddef>

// The main views, by their code: room × 10 + direction.
namespace view_code {

enum Code : int {
    entranceDoorWall = 0,    // the entrance doors, their light panel and the table
    entranceFramesWall = 3,  // the picture frames
    livingDrawers = 10,
    livingStove = 11,
    livingHallDoor = 12,
    kitchen = 13,
    batteryLanding = 22,  // the stairs; the fallen battery lies here
    hallCounter = 31,
    hallExitDoor = 32,
    attic = 40,
    studyDoor = 50,
    droneRoom = 53,
    bedroomDoorWall = 60,
    bedroomSideWall = 63,
};

// Every main view the player can stand in.
inline constexpr auto every = std::to_array<Code>({entranceDoorWall, entranceFramesWall, livingDrawers, livingStove,
                                                   livingHallDoor, kitchen, batteryLanding, hallCounter, hallExitDoor,
                                                   attic, studyDoor, droneRoom, bedroomDoorWall, bedroomSideWall});

inline constexpr int directions = 4;
constexpr int roomOf(int code) { return code / 10; }
constexpr int directionOf(int code) { return code % 10; }

constexpr bool everyCodeIsARoomAndADirectionOnce() {
    for (std::size_t i = 0; i < every.size(); ++i) {
        if (every[i] < 0 || directionOf(every[i]) >= directions) return false;
        for (std::size_t j = i + 1; j < every.size(); ++j)
            if (every[i] == every[j]) return false;
    }
    return true;
}
static_assert(everyCodeIsARoomAndADirectionOnce(), "a main view's code is room × 10 + direction, each listed once");

constexpr bool isMainView(int code) {
    for (const Code view : every)
        if (view == code) return true;
    return false;
}

}  // namespace view_code

// The detail views that are not lock panels (a lock is named by its panel view, locks::Id).
namespace detail_id {

enum Id : int {
    // room 0
    tapedBox = 2025,
    tapedBoxAgain = 2026,
    openBox = 2027,
    entranceLights = 2028,
    plate = 2041,
    table = 2042,
    hallFruit = 2043,
    entranceDoors = 2054,
    movedPicture = 2063,
    // room 1: drawers, stove
    leftDrawer = 2064,
    leftDrawerOpen = 2071,
    rightDrawer = 2072,
    rightDrawerOpen = 2077,
    livingFruit = 2078,
    livingRoom = 2079,
    wineCellar = 2080,
    book = 2081,
    thermometer = 2082,
    memoToFire = 2084,
    stoveSwitch = 2085,
    switchStoveOn = 2086,
    toTheHall = 2087,
    // room 1: kitchen
    leftCupboard = 2088,
    leftCupboardLeftOpen = 2089,
    leftCupboardRightOpen = 2095,
    cupboardDish = 2096,
    kitchenCounter = 2097,
    cookerOn = 2104,
    boilWater = 2105,
    sink = 2106,
    sinkRunning = 2107,
    sinkDry = 2108,
    runningTap = 2109,
    valveDoor = 2111,
    valveCupboard = 2112,
    valveCupboardAgain = 2113,
    openValve = 2114,
    cocoaCup = 2115,
    fillCup = 2116,
    washer = 2117,
    runWasher = 2118,
    washerInside = 2119,
    washerInsideAgain = 2120,
    loadWasher = 2121,
    washedDishes = 2122,
    rightCupboard = 2123,
    rightCupboardLeftOpen = 2131,
    plateShelf = 2139,
    plateShelfAgain = 2140,
    dialCard = 2141,
    // room 2
    stairsToCounter = 2142,
    stairsToExitDoor = 2143,
    // room 3
    chain = 2144,
    unlockChain = 2145,
    counter = 2148,
    painting = 2149,
    counterDoors = 2150,
    counterLeftOpen = 2158,
    counterRightOpen = 2164,
    flowerPot = 2165,
    climbTheStairs = 2168,
    stairwellLights = 2169,
    exitDoor = 2171,
    // rooms 4 and 5
    atticWindow = 2188,
    toTheDroneRoom = 2189,
    studyDoor = 2190,
    droneSpot = 2191,
    flyDrone = 2192,
    drawerChest = 2193,
    topDrawerOpen = 2198,
    batterySlot = 2200,
    batterySlotFilled = 2201,
    insertBattery = 2202,
    bottomDrawerOpen = 2204,
    // room 6
    sideTable = 2205,
    sideTableOpen = 2206,
    sideTableAgain = 2207,
    sideBoxOpen = 2214,
    wall = 2215,
    leftDoor = 2216,
    leftDoorOpen = 2227,
    markCards = 2228,
    keyBox = 2229,
    unlockKeyBox = 2230,
    openTheBox = 2231,
    leftLowerDoorOpen = 2242,
    wine = 2243,
    fireplace = 2244,
    rightDoor = 2245,
    rightDoorOpen = 2260,
    rightDoorMark = 2261,
    rightLowerDoorOpen = 2271,
    logs = 2272,
    chair = 2273,
    movedChair = 2274,
    fruitBowl = 2275,
};

}  // namespace detail_id

// The locks, each named by the id of its panel view.
namespace locks {

enum Id : int {
    lightPanel = 2029,     // letters, room 0
    doorSwitches = 2044,   // eight switches, entrance door
    pictureFrames = 2058,  // four frames, room 0
    drawerLDials = 2065,
    drawerRButtons = 2073,
    doorLButtons = 2090,
    cookerDials = 2098,
    doorRLSwitches = 2124,
    doorRRDials = 2132,
    counterLDials = 2151,
    counterRButtons = 2159,
    doorKeypad = 2172,  // the escape
    partsPanel = 2183,
    drawerButtons = 2194,
    sideButtons = 2208,
    doorLDigits = 2217,
    doorLDLetters = 2232,
    doorRDials = 2246,
    doorRDDials = 2262,
};

}  // namespace locks

// The timed events.
namespace events {

enum Id : int {
    tapeCut = 3002,
    lightsOn = 3003,
    entranceDoors = 3004,
    stoveFireClose = 3005,
    stoveSwitchOn = 3006,
    stoveFireMain = 3007,  // the fire of the stove's main view
    memoRevealed = 3008,
    valveOpened = 3009,
    potFilled = 3010,
    waterBoiled = 3011,
    dishwasher = 3012,
    batteryMarker = 3013,  // the marker over the fallen battery
    chainUnlocked = 3014,
    pitcherFilled = 3015,
    flowerBlooms = 3016,
    partsPanelComplete = 3017,
    windowClouds = 3018,
    doorToRoom6 = 3019,
    droneMarker = 3020,
    droneFlight = 3021,
    drawerBattery = 3022,
    boxKey = 3023,
    boxLamps = 3024,
    stairsUp = 3025,
    stairsDown = 3026,
    escape = 3027,
};

// Every event: the ids run without a gap from the first to the last.
inline constexpr Id first = tapeCut;
inline constexpr Id last = escape;
inline constexpr int count = last - first + 1;
constexpr std::array<Id, count> every() {
    std::array<Id, count> all{};
    for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = static_cast<Id>(first + i);
    return all;
}

}  // namespace events

// The hotspot tags that pick an item up (the item itself is its saved key, items::PickUp).
namespace pickup_tag {

enum Tag : int {
    battery = 2001,
    cocoaCan = 2002,
    dish1 = 2003,
    dish2 = 2004,
    drone = 2005,
    keyBed = 2006,
    keyBox = 2007,
    keyStairs = 2008,
    knife = 2009,
    lithiumBattery = 2011,
    memo1 = 2012,
    parts1 = 2015,
    parts2 = 2016,
    parts3 = 2017,
    parts4 = 2018,
    pot = 2019,
    water = 2022,
    wrench = 2024,
};

}  // namespace pickup_tag

// The kinds share one space of tags, so their numbers lie apart: pick-up tags, then views and
// the locks' inputs, then events.
namespace ids {

inline constexpr int lastPickUpTag = pickup_tag::wrench;
inline constexpr int firstViewId = detail_id::tapedBox;
inline constexpr int lastViewId = detail_id::fruitBowl;

static_assert(lastPickUpTag < firstViewId, "a pick-up tag is never a view");
static_assert(lastViewId < events::first, "an event is never a view");
static_assert(locks::lightPanel > firstViewId && locks::doorRDDials < lastViewId, "a lock is a view of the house");

}  // namespace ids
