#pragma once
// Every key the game saves, declared once with what it is for and whether a new game
// deletes it; what a new game deletes, what the prover takes for a state and what a cut
// test compares are derived from that one declaration. Keys that begin with a digit get a
// leading "k" in their name; item keys (which begin with an underscore) get a leading "item".
//
//   store.setInt(keys::k01lightOn, 1);
//   for (const char* key : keys::resetKeys) store.erase(key);
//   keys::declaredAs("01lightOn")->role == keys::Role::progress
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace keys {

// ---- what a key is -----------------------------------------------------------------------
enum class Role {
    position,   // where the player is: room, direction, pictures laid, last detail view
    scene,      // the scene's own state, cleared by every set-up: selection, close-up, input lock, how-to seen
    counter,    // taps, hints watched, play time: read only to show or share them
    shareText,  // rewritten at every launch
    inventory,  // the count of the "parts%d" entries (the entries are read with it, as a whole)
    progress,   // what is open or done
    pickUp,     // 1 once the item is taken from where it lies
    eventItem,  // handed over by an event; written, never read
    lockEntry,  // what a lock's panel holds between visits
};
enum class NewGame {
    resets,
    keeps
};

struct SavedKey {
    const char* name;
    Role role;
    NewGame newGame;
};

// ---- the keys ----------------------------------------------------------------------------
// One line per key: KEY(name in code, saved text, role, what a new game does). A new game
// deletes the keys it resets one at a time in the order of this table, and that order is
// fixed (the store's reset test records it): a new key goes after the last one a new game
// resets, before those it keeps.
// clang-format off: a table laid out by hand
#define TG_SAVED_KEYS(KEY)                                                                 \
    /* Where the player is, the scene's own state and the counters. */                     \
    KEY(showingParts,            "showingParts",           scene,       resets)            \
    KEY(selectedParts,           "selectedParts",          scene,       resets)            \
    KEY(touchCnt,                "touchCnt",               counter,     resets)            \
    KEY(lastTag,                 "lastTag",                position,    resets)            \
    KEY(pastRoom,                "pastRoom",               position,    resets)            \
    KEY(newRoom,                 "newRoom",                position,    resets)            \
    KEY(helpWatch,               "helpWatch",              counter,     resets)            \
    KEY(continuePlay,            "continuePlay",           scene,       resets)            \
    KEY(totalSecond,             "totalSecond",            counter,     resets)            \
    KEY(playtime,                "playtime",               counter,     resets)            \
    KEY(isModalPartsShow,        "isModalPartsShow",       scene,       resets)            \
    KEY(noTouch,                 "NoTouch",                scene,       resets)            \
    KEY(lastRroomID,             "LastRroomID",            position,    resets)            \
    KEY(lastDirID,               "LastDirID",              position,    resets)            \
    /* What the player has done, room by room. */                                          \
    KEY(k00tapeCut,              "00tapeCut",              progress,    resets)            \
    KEY(k01lightOn,              "01lightOn",              progress,    resets)            \
    KEY(k01Open,                 "01Open",                 progress,    resets)            \
    KEY(k01pictureUnlock,        "01pictureUnlock",        progress,    resets)            \
    KEY(k10LOpen,                "10LOpen",                progress,    resets)            \
    KEY(k10ROpen,                "10ROpen",                progress,    resets)            \
    KEY(k11StoveOn,              "11StoveOn",              progress,    resets)            \
    KEY(k13doorLOpen,            "13doorLOpen",            progress,    resets)            \
    KEY(d13BulbOpen,             "d13BulbOpen",            progress,    resets)            \
    KEY(d13PotWaterFilled,       "d13PotWaterFilled",      progress,    resets)            \
    KEY(k13PotWaterBoiled,       "13PotWaterBoiled",       progress,    resets)            \
    /* 1 once the cocoa powder is in the cup, 2 once hot water is poured on it. */         \
    KEY(k13cocoaSet,             "13cocoaSet",             progress,    resets)            \
    KEY(k13doorRLOpen,           "13doorRLOpen",           progress,    resets)            \
    KEY(k13doorRROpen,           "13doorRROpen",           progress,    resets)            \
    KEY(k13rangeOn,              "13rangeOn",              progress,    resets)            \
    KEY(k13dish1Set,             "13dish1Set",             progress,    resets)            \
    KEY(k13dish2Set,             "13dish2Set",             progress,    resets)            \
    KEY(k13dish1Wash,            "13dish1Wash",            progress,    resets)            \
    KEY(k13dish2Wash,            "13dish2Wash",            progress,    resets)            \
    KEY(k31ChainUnlock,          "31ChainUnlock",          progress,    resets)            \
    KEY(k31LUnlock,              "31LUnlock",              progress,    resets)            \
    KEY(k31RUnlock,              "31RUnlock",              progress,    resets)            \
    KEY(k31Flowered,             "31Flowered",             progress,    resets)            \
    KEY(k31FlowerPotWaterFilled, "31FlowerPotWaterFilled", progress,    resets)            \
    /* The four-position panel's slots: 0 = empty, n = the item "_parts%d" with n. */      \
    KEY(d32P0,                   "d32P0",                  lockEntry,   resets)            \
    KEY(d32P1,                   "d32P1",                  lockEntry,   resets)            \
    KEY(d32P2,                   "d32P2",                  lockEntry,   resets)            \
    KEY(d32P3,                   "d32P3",                  lockEntry,   resets)            \
    KEY(k32PartsCorrect,         "32PartsCorrect",         progress,    resets)            \
    KEY(k32Clear,                "32Clear",                progress,    resets)            \
    KEY(k50doorUnlock,           "50doorUnlock",           progress,    resets)            \
    KEY(k51btnSet,               "51btnSet",               progress,    resets)            \
    KEY(k51drwrUnlock,           "51drwrUnlock",           progress,    resets)            \
    KEY(k51droneFly,             "51droneFly",             progress,    resets)            \
    KEY(k61SideUnlock,           "61SideUnlock",           progress,    resets)            \
    KEY(k61LUnlock,              "61LUnlock",              progress,    resets)            \
    KEY(k61LBoxUnlock,           "61LBoxUnlock",           progress,    resets)            \
    KEY(k61LDUnlock,             "61LDUnlock",             progress,    resets)            \
    KEY(k61RUnlock,              "61RUnlock",              progress,    resets)            \
    KEY(k61RDUnlock,             "61RDUnlock",             progress,    resets)            \
    /* Items picked up, and the burnt note last. */                                        \
    KEY(itemBattery,             "_battery",               pickUp,      resets)            \
    KEY(itemKeyBed,              "_keyBed",                pickUp,      resets)            \
    KEY(itemDish1,               "_dish1",                 pickUp,      resets)            \
    KEY(itemDish2,               "_dish2",                 pickUp,      resets)            \
    KEY(itemKeyBox,              "_keyBox",                pickUp,      resets)            \
    KEY(itemKnife,               "_knife",                 pickUp,      resets)            \
    KEY(itemMemo1,               "_memo1",                 pickUp,      resets)            \
    KEY(itemParts1,              "_parts1",                pickUp,      resets)            \
    KEY(itemParts2,              "_parts2",                pickUp,      resets)            \
    KEY(itemParts3,              "_parts3",                pickUp,      resets)            \
    KEY(itemParts4,              "_parts4",                pickUp,      resets)            \
    KEY(itemPot,                 "_pot",                   pickUp,      resets)            \
    KEY(itemWater,               "_water",                 pickUp,      resets)            \
    KEY(itemWrench,              "_wrench",                pickUp,      resets)            \
    KEY(itemCocoaCan,            "_cocoaCan",              pickUp,      resets)            \
    KEY(itemKeyStairs,           "_keyStairs",             pickUp,      resets)            \
    KEY(itemDrone,               "_drone",                 pickUp,      resets)            \
    KEY(itemLithiumBattery,      "_lithiumBattery",        pickUp,      resets)            \
    KEY(memo2Burn,               "memo2Burn",              progress,    resets)            \
    /* Kept by a new game: the share texts (rewritten at every launch), the inventory's */ \
    /* count (set to 0 as its entries go) and the items events hand over. */               \
    KEY(tweetTextNomal,          "tweetTextNomal",         shareText,   keeps)             \
    KEY(tweetTitleImg,           "tweetTitleImg",          shareText,   keeps)             \
    KEY(arrPartsSize,            "arrPartsSize",           inventory,   keeps)             \
    KEY(itemMemo3,               "_memo3",                 eventItem,   keeps)             \
    KEY(itemPot2,                "_pot2",                  eventItem,   keeps)             \
    KEY(itemPot3,                "_pot3",                  eventItem,   keeps)             \
    KEY(itemWater2,              "_water2",                eventItem,   keeps)

// clang-format on

#define TG_KEY_NAME(name, text, role, newGame) inline constexpr const char* name = text;
#define TG_KEY_DECLARATION(name, text, role, newGame) SavedKey{name, Role::role, NewGame::newGame},
TG_SAVED_KEYS(TG_KEY_NAME)
inline constexpr std::array declared{TG_SAVED_KEYS(TG_KEY_DECLARATION)};
#undef TG_KEY_DECLARATION
#undef TG_KEY_NAME

// The declaration of `name`; nullptr for a key nobody declared.
constexpr const SavedKey* declaredAs(std::string_view name) {
    for (const SavedKey& key : declared)
        if (name == key.name) return &key;
    return nullptr;
}

// True when no saved text appears twice in `table`.
constexpr bool namedOnce(std::span<const SavedKey> table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (std::string_view(table[i].name) == table[j].name) return false;
    return true;
}
static_assert(namedOnce(declared), "a saved key is declared twice");

// ---- what follows from it ----------------------------------------------------------------
constexpr bool resetByNewGame(const SavedKey& key) { return key.newGame == NewGame::resets; }
// What the player has done or found: the rest only says where they stand and what the
// scene shows, or counts.
constexpr bool recordsPlay(const SavedKey& key) {
    return key.role == Role::progress || key.role == Role::pickUp || key.role == Role::eventItem ||
           key.role == Role::lockEntry;
}
// Bookkeeping: where the player stands, the scene's state, counters, share texts, the
// inventory's count.
constexpr bool isBookkeeping(const SavedKey& key) { return !recordsPlay(key); }
constexpr bool isVolatile(const SavedKey& key) { return !recordsPlay(key) && key.role != Role::inventory; }
constexpr bool isCounter(const SavedKey& key) { return key.role == Role::counter; }

// The names of the declared keys that `pick` selects, in the order of their declaration.
template <bool (*pick)(const SavedKey&)>
constexpr auto namesWhere() {
    constexpr auto count = static_cast<std::size_t>(std::count_if(declared.begin(), declared.end(), pick));
    std::array<const char*, count> names{};
    std::size_t next = 0;
    for (const SavedKey& key : declared)
        if (pick(key)) names[next++] = key.name;
    return names;
}

// What a new game deletes, in this order. The share texts, the inventory's count (set to 0
// apart), stale "parts%d" entries and the event-item flags stay.
inline constexpr auto resetKeys = namesWhere<resetByNewGame>();
// Every key but what the player has done or found (the prover's state leaves them out; the
// inventory it reads as a whole, from its entries).
inline constexpr auto bookkeepingKeys = namesWhere<isBookkeeping>();
// Rewritten by every scene set-up, counted, or the clock: what a cut test does not compare.
inline constexpr auto volatileKeys = namesWhere<isVolatile>();
// Read only to show or share them: a read of one changes nothing that can follow.
inline constexpr auto counterKeys = namesWhere<isCounter>();

// ---- keys by pattern ---------------------------------------------------------------------
// Inventory array: one entry per slot under "parts%d", as many as "arrPartsSize" says.
inline constexpr const char* partsFormat = "parts%d";
// An entry is the item's picture name: "p" + item key + ".png".
inline constexpr const char* pictureFormat = "p%s.png";
// The item that sits in a slot of the four-position panel: "_parts%d" with its number.
inline constexpr const char* itemPartsFormat = "_parts%d";
inline constexpr std::array<const char*, 4> d32Slots{d32P0, d32P1, d32P2, d32P3};

// The key of inventory entry i: "parts%d" with i.
std::string partsKey(int index);

}  // namespace keys

// The item key of an inventory entry: the entry without its first character and its last
// four ("p_knife.png" gives "_knife"). An entry too short to hold that gives "".
std::string itemKeyOfPicture(std::string_view entry);
// The inventory entry of an item key: "p%s.png" ("_knife" gives "p_knife.png").
std::string pictureOfItemKey(std::string_view key);
