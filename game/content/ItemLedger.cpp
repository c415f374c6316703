// The items of the house for the ledger: each with its forms, the flag that records the use
// of each form, and the panel slots a part can sit in.
#include <algorithm>
#include <string_view>

#include "Items.h"
#include "game/ItemLedger.h"
#include "state/Keys.h"

namespace ledger {
namespace {

using namespace keys;
namespace pictures = items::pictures;

constexpr std::span<const char* const> partSlots{d32Slots};

constexpr Stage stage(const char* key, const char* usedBy, int atLeast = 1) {
    return {.key = key, .use = {.flag = usedBy, .atLeast = atLeast}};
}
constexpr Item single(const char* key, const char* usedBy, int atLeast = 1) {
    return {.key = key, .stages = {stage(key, usedBy, atLeast)}};
}
constexpr Item part(const char* key, int number) {
    return {.key = key, .stages = {Stage{.key = key}}, .slots = partSlots, .placedAs = number};
}

constexpr Item itemTable[] = {
    // Put into the drone, which then carries it (and flies with it).
    {.key = itemBattery,
     .stages = {Stage{.key = itemBattery,
                      .use = {.flag = k51droneFly, .carriedInside = {pictures::droneBatteryIn, pictures::droneReady}}}}},
    single(itemCocoaCan, k13cocoaSet),
    single(itemDish1, k13dish1Set),
    single(itemDish2, k13dish2Set),
    {.key = itemDrone,
     .stages = {Stage{.key = itemDrone,
                      .morePictures = {pictures::droneCoverAjar, pictures::droneCoverOpen, pictures::droneBatteryIn,
                                       pictures::droneReady},
                      .use = {.flag = k51droneFly}}}},
    single(itemKeyBed, k50doorUnlock),
    single(itemKeyBox, k61LBoxUnlock),
    single(itemKeyStairs, k31ChainUnlock),
    single(itemKnife, k00tapeCut),
    single(itemLithiumBattery, k51btnSet),
    // Unfolded, then burnt over the stove: the burnt memo is handed over and kept.
    {.key = itemMemo1,
     .stages = {Stage{.key = itemMemo1, .morePictures = {pictures::memoOpen}, .use = {.flag = memo2Burn}},
                Stage{.key = itemMemo3}},
     .stageCount = 2},
    part(itemParts1, 1),
    part(itemParts2, 2),
    part(itemParts3, 3),
    part(itemParts4, 4),
    // Filled at the sink, boiled on the cooker, poured on the cocoa.
    {.key = itemPot,
     .stages = {stage(itemPot, d13PotWaterFilled), stage(itemPot2, k13PotWaterBoiled), stage(itemPot3, k13cocoaSet, 2)},
     .stageCount = 3},
    // Filled at the sink, poured on the flower.
    {.key = itemWater, .stages = {stage(itemWater, k31FlowerPotWaterFilled), stage(itemWater2, k31Flowered)}, .stageCount = 2},
    single(itemWrench, d13BulbOpen),
};

constexpr bool same(const char* a, const char* b) { return a && b && std::string_view(a) == b; }

// The picture the inventory stores for a key: "p" + key + ".png".
constexpr bool isPictureOf(std::string_view picture, std::string_view key) {
    return picture.size() == key.size() + 5 && picture.starts_with('p') && picture.substr(1, key.size()) == key &&
           picture.ends_with(".png");
}

constexpr bool wellFormed(const Item& item) {
    if (!item.key || item.stageCount < 1 || item.stageCount > static_cast<int>(item.stages.size())) return false;
    if (!same(item.key, item.stages[0].key)) return false;
    if (item.key[0] != '_') return false;
    for (int s = 0; s < item.stageCount; ++s) {
        const Stage& st = item.stages[static_cast<std::size_t>(s)];
        if (!st.key || st.key[0] != '_') return false;
        // Every form but the last is used up by handing over the next one.
        const bool used = st.use.flag || st.use.carriedInside[0];
        if (s + 1 < item.stageCount && !used) return false;
        if (st.use.atLeast < 1) return false;
    }
    if (!item.slots.empty() && item.placedAs < 1) return false;
    return true;
}

constexpr bool picturesAreUnique() {
    // No inventory entry may stand for two forms, or the ledger could not tell them apart.
    std::array<std::string_view, 64> seen{};
    std::size_t count = 0;
    std::array<std::string_view, 64> forms{};
    std::size_t formCount = 0;
    for (const Item& item : itemTable)
        for (int s = 0; s < item.stageCount; ++s) {
            const Stage& st = item.stages[static_cast<std::size_t>(s)];
            for (std::size_t i = 0; i < formCount; ++i)
                if (forms[i] == st.key) return false;
            forms[formCount++] = st.key;
            for (const char* more : st.morePictures) {
                if (!more) continue;
                for (const Item& other : itemTable)
                    for (int o = 0; o < other.stageCount; ++o)
                        if (isPictureOf(more, other.stages[static_cast<std::size_t>(o)].key)) return false;
                for (std::size_t i = 0; i < count; ++i)
                    if (seen[i] == more) return false;
                seen[count++] = more;
            }
        }
    return true;
}

static_assert(std::all_of(std::begin(itemTable), std::end(itemTable), wellFormed), "an item of the ledger is malformed");
static_assert(picturesAreUnique(), "an inventory picture stands for two forms of items");
static_assert(isPictureOf(pictures::drone, itemDrone) && isPictureOf(pictures::memoFolded, itemMemo1) &&
                  isPictureOf(pictures::battery, itemBattery),
              "the close-up's first pictures are the pick-up pictures");

constexpr auto itemKeys = [] {
    std::array<const char*, std::size(itemTable)> keysOf{};
    for (std::size_t i = 0; i < keysOf.size(); ++i) keysOf[i] = itemTable[i].key;
    return keysOf;
}();

}  // namespace

std::span<const Item> table() { return itemTable; }
std::span<const char* const> items() { return itemKeys; }

}  // namespace ledger
