#pragma once
// Every key the game saves, named once. Keys that begin with a digit get a leading "k";
// item keys (which begin with an underscore) get a leading "item".
#include <array>
#include <string>
#include <string_view>

namespace keys {

// Scene and position.
inline constexpr const char* lastRroomID = "LastRroomID";
inline constexpr const char* lastDirID = "LastDirID";
inline constexpr const char* newRoom = "newRoom";
inline constexpr const char* pastRoom = "pastRoom";
inline constexpr const char* lastTag = "lastTag";
inline constexpr const char* isModalPartsShow = "isModalPartsShow";
inline constexpr const char* noTouch = "NoTouch";
inline constexpr const char* showingParts = "showingParts";
inline constexpr const char* selectedParts = "selectedParts";
inline constexpr const char* continuePlay = "continuePlay";

// Counters and play time.
inline constexpr const char* touchCnt = "touchCnt";
inline constexpr const char* helpWatch = "helpWatch";
inline constexpr const char* totalSecond = "totalSecond";
inline constexpr const char* playtime = "playtime";

// Share texts, rewritten at every launch; a new game keeps them.
inline constexpr const char* tweetTextNomal = "tweetTextNomal";
inline constexpr const char* tweetTitleImg = "tweetTitleImg";

// Inventory array: the count, and one entry per slot under "parts%d".
inline constexpr const char* arrPartsSize = "arrPartsSize";
inline constexpr const char* partsFormat = "parts%d";
// An entry is the item's picture name: "p" + item key + ".png".
inline constexpr const char* pictureFormat = "p%s.png";

// Item pick-up flags.
inline constexpr const char* itemBattery = "_battery";
inline constexpr const char* itemCocoaCan = "_cocoaCan";
inline constexpr const char* itemDish1 = "_dish1";
inline constexpr const char* itemDish2 = "_dish2";
inline constexpr const char* itemDrone = "_drone";
inline constexpr const char* itemKeyBed = "_keyBed";
inline constexpr const char* itemKeyBox = "_keyBox";
inline constexpr const char* itemKeyStairs = "_keyStairs";
inline constexpr const char* itemKnife = "_knife";
inline constexpr const char* itemParts1 = "_parts1";
inline constexpr const char* itemParts2 = "_parts2";
inline constexpr const char* itemParts3 = "_parts3";
inline constexpr const char* itemParts4 = "_parts4";
inline constexpr const char* itemPot = "_pot";
inline constexpr const char* itemWater = "_water";
inline constexpr const char* itemWrench = "_wrench";
inline constexpr const char* itemLithiumBattery = "_lithiumBattery";
inline constexpr const char* itemMemo1 = "_memo1";
// Handed over by events; written but never read, and a new game keeps them.
inline constexpr const char* itemMemo3 = "_memo3";
inline constexpr const char* itemPot2 = "_pot2";
inline constexpr const char* itemPot3 = "_pot3";
inline constexpr const char* itemWater2 = "_water2";
// The item that sits in a slot of the four-position panel: "_parts%d" with its number.
inline constexpr const char* itemPartsFormat = "_parts%d";

// Progress flags.
inline constexpr const char* k00tapeCut = "00tapeCut";
inline constexpr const char* k01lightOn = "01lightOn";
inline constexpr const char* k01Open = "01Open";
inline constexpr const char* k01pictureUnlock = "01pictureUnlock";
inline constexpr const char* k10LOpen = "10LOpen";
inline constexpr const char* k10ROpen = "10ROpen";
inline constexpr const char* k11StoveOn = "11StoveOn";
inline constexpr const char* k13PotWaterBoiled = "13PotWaterBoiled";
// 1 once the cocoa powder is in the cup, 2 once hot water is poured on it.
inline constexpr const char* k13cocoaSet = "13cocoaSet";
inline constexpr const char* k13dish1Set = "13dish1Set";
inline constexpr const char* k13dish2Set = "13dish2Set";
inline constexpr const char* k13dish1Wash = "13dish1Wash";
inline constexpr const char* k13dish2Wash = "13dish2Wash";
inline constexpr const char* k13doorLOpen = "13doorLOpen";
inline constexpr const char* k13doorRLOpen = "13doorRLOpen";
inline constexpr const char* k13doorRROpen = "13doorRROpen";
inline constexpr const char* k13rangeOn = "13rangeOn";
inline constexpr const char* d13BulbOpen = "d13BulbOpen";
inline constexpr const char* d13PotWaterFilled = "d13PotWaterFilled";
inline constexpr const char* memo2Burn = "memo2Burn";
inline constexpr const char* k31ChainUnlock = "31ChainUnlock";
inline constexpr const char* k31Flowered = "31Flowered";
inline constexpr const char* k31FlowerPotWaterFilled = "31FlowerPotWaterFilled";
inline constexpr const char* k31LUnlock = "31LUnlock";
inline constexpr const char* k31RUnlock = "31RUnlock";
// Slots of the four-position panel: 0 = empty, n = the item "_parts%d" with n.
inline constexpr const char* d32P0 = "d32P0";
inline constexpr const char* d32P1 = "d32P1";
inline constexpr const char* d32P2 = "d32P2";
inline constexpr const char* d32P3 = "d32P3";
inline constexpr std::array<const char*, 4> d32Slots{d32P0, d32P1, d32P2, d32P3};
inline constexpr const char* k32PartsCorrect = "32PartsCorrect";
inline constexpr const char* k32Clear = "32Clear";
inline constexpr const char* k50doorUnlock = "50doorUnlock";
inline constexpr const char* k51btnSet = "51btnSet";
inline constexpr const char* k51droneFly = "51droneFly";
inline constexpr const char* k51drwrUnlock = "51drwrUnlock";
inline constexpr const char* k61SideUnlock = "61SideUnlock";
inline constexpr const char* k61LUnlock = "61LUnlock";
inline constexpr const char* k61LBoxUnlock = "61LBoxUnlock";
inline constexpr const char* k61LDUnlock = "61LDUnlock";
inline constexpr const char* k61RUnlock = "61RUnlock";
inline constexpr const char* k61RDUnlock = "61RDUnlock";

// What a new game deletes, in this order. The share texts, stale "parts%d" entries and
// the four event-item flags stay.
// clang-format off: a table laid out by hand
inline constexpr std::array resetKeys{
    showingParts, selectedParts, touchCnt, lastTag, pastRoom, newRoom, helpWatch,
    continuePlay, totalSecond, playtime, isModalPartsShow, noTouch, lastRroomID, lastDirID,
    k00tapeCut, k01lightOn, k01Open, k01pictureUnlock, k10LOpen, k10ROpen, k11StoveOn,
    k13doorLOpen, d13BulbOpen, d13PotWaterFilled, k13PotWaterBoiled, k13cocoaSet,
    k13doorRLOpen, k13doorRROpen, k13rangeOn, k13dish1Set, k13dish2Set, k13dish1Wash,
    k13dish2Wash, k31ChainUnlock, k31LUnlock, k31RUnlock, k31Flowered, k31FlowerPotWaterFilled,
    d32P0, d32P1, d32P2, d32P3, k32PartsCorrect, k32Clear, k50doorUnlock, k51btnSet,
    k51drwrUnlock, k51droneFly, k61SideUnlock, k61LUnlock, k61LBoxUnlock, k61LDUnlock,
    k61RUnlock, k61RDUnlock, itemBattery, itemKeyBed, itemDish1, itemDish2, itemKeyBox,
    itemKnife, itemMemo1, itemParts1, itemParts2, itemParts3, itemParts4, itemPot, itemWater,
    itemWrench, itemCocoaCan, itemKeyStairs, itemDrone, itemLithiumBattery, memo2Burn,
};
// clang-format on

// The key of inventory entry i: "parts%d" with i.
std::string partsKey(int index);

}  // namespace keys

// The item key of an inventory entry: the entry without its first character and its last
// four ("p_knife.png" gives "_knife"). An entry too short to hold that gives "".
std::string itemKeyOfPicture(std::string_view entry);
// The inventory entry of an item key: "p%s.png" ("_knife" gives "p_knife.png").
std::string pictureOfItemKey(std::string_view key);
