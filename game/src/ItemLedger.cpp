// Reads where each item of the ledger is from a store and names the items that are nowhere
// or in more than one place.
#include "game/ItemLedger.h"

#include <algorithm>
#include <string>
#include <vector>

#include "loom/Settings.h"
#include "state/BXData.h"
#include "state/Keys.h"

namespace ledger {
namespace {

// A stored count of -2 gives an empty list, and one above the limit stops at
// BXData::maxPartsEntries.
std::vector<std::string> carriedEntries(loom::SettingsStore& store) {
    // Read as the game reads it, and no further than the game ever would.
    const int count = std::clamp(store.getInt(keys::arrPartsSize), 0, BXData::maxPartsEntries);
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) entries.push_back(store.getString(keys::partsKey(i)));
    return entries;
}

// A stage can have several looks: the picture derived from its key, or one of morePictures, where
// null places are skipped.
bool showsStage(const std::string& entry, const Stage& stage) {
    if (entry == pictureOfItemKey(stage.key)) return true;
    return std::any_of(std::begin(stage.morePictures), std::end(stage.morePictures), [&](const char* p) { return p && entry == p; });
}

bool carriedInside(const std::vector<std::string>& entries, const Use& use) {
    return std::any_of(std::begin(use.carriedInside), std::end(use.carriedInside),
                       [&](const char* p) { return p && std::find(entries.begin(), entries.end(), p) != entries.end(); });
}

// Either proof is enough: the flag has reached atLeast (with atLeast 2, a flag at 1 does not
// count), or a carried entry contains the item. Without a flag, the carried entries alone decide.
bool isUsed(loom::SettingsStore& store, const std::vector<std::string>& entries, const Use& use) {
    if (use.flag && store.getInt(use.flag) >= use.atLeast) return true;
    return carriedInside(entries, use);
}

std::string times(int n) { return n == 2 ? "twice" : std::to_string(n) + " times"; }

// Where one item is, as counts per kind of place.
struct Places {
    int lying = 0, placed = 0, carried = 0, usedUp = 0;
    int total() const { return lying + placed + carried + usedUp; }
};

// checkItem calls this only when the total is not 1, so past the zero case at least two places are
// counted and times() never has to word a single one.
std::string describe(const Places& at) {
    if (at.total() == 0) return "is nowhere";
    if (at.carried == at.total()) return "is carried " + times(at.carried);
    if (at.placed == at.total()) return "is placed " + times(at.placed);
    if (at.usedUp == at.total()) return "is used up " + times(at.usedUp);
    std::vector<std::string> kinds;
    if (at.lying) kinds.push_back("lying in its place");
    if (at.placed) kinds.push_back("placed");
    if (at.carried) kinds.push_back("carried");
    if (at.usedUp) kinds.push_back("used up");
    // Two kinds read "is both placed and carried"; three read "is lying in its place, placed and
    // carried", the last one joined by "and".
    std::string text = kinds.size() == 2 ? "is both " : "is ";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) text += i + 1 == kinds.size() ? " and " : ", ";
        text += kinds[i];
    }
    return text;
}

// Works in two steps: first the item must be in exactly one place, then its stages must agree with
// their recorded uses. The first failure ends the check, so an item adds at most one finding.
void checkItem(loom::SettingsStore& store, const std::vector<std::string>& entries, const Item& item,
               std::vector<Finding>& findings) {
    Places at;
    // Picking an item up sets its key to 1, so 0 means it has not been taken yet.
    at.lying = store.getInt(item.key) == 0 ? 1 : 0;
    for (const char* slot : item.slots)
        if (store.getInt(slot) == item.placedAs) ++at.placed;

    // The furthest form that is present, and the furthest whose use is recorded, must agree:
    // a form is there only once every earlier one has been used, and not after its own use.
    int furthestPresent = at.lying ? 0 : -1;
    std::string presentAs;
    for (int s = 0; s < item.stageCount; ++s) {
        const Stage& stage = item.stages[static_cast<std::size_t>(s)];
        // Duplicates and different stages all add up: entries for stage 0 and stage 2 together
        // make carried 2, which is reported as a wrong total.
        for (const std::string& entry : entries)
            if (showsStage(entry, stage)) {
                ++at.carried;
                furthestPresent = std::max(furthestPresent, s);
                presentAs = entry;
            }
    }
    const int last = item.stageCount - 1;
    const Stage& final = item.stages[static_cast<std::size_t>(last)];
    // Only the last stage's use makes the item used up; using an earlier stage leads on to the
    // next form and is checked below.
    if (isUsed(store, entries, final.use)) at.usedUp = 1;

    if (at.total() != 1) {
        findings.push_back({item.key, describe(at)});
        return;
    }
    for (int s = 0; s < last; ++s) {
        const Stage& stage = item.stages[static_cast<std::size_t>(s)];
        const bool used = isUsed(store, entries, stage.use);
        const char* flag = stage.use.flag ? stage.use.flag : "its use";
        // Carried at stage 0 with stage 0's use recorded gives 0 <= 0, a finding. An item that is
        // placed or used up has furthestPresent -1 and is passed over here.
        if (used && furthestPresent >= 0 && furthestPresent <= s) {
            findings.push_back({item.key, (at.lying ? std::string("is lying in its place") : "is carried as " + presentAs) +
                                              " although " + flag + " records its use"});
            return;
        }
        // The reverse case: carried at stage 2 while stage 0 is unused gives 2 > 0. A used-up item
        // needs every earlier use recorded too.
        if (!used && (furthestPresent > s || at.usedUp)) {
            findings.push_back({item.key, (at.usedUp ? std::string("is used up") : "is carried as " + presentAs) +
                                              " although " + flag + " is not set"});
            return;
        }
    }
}

bool isItemPicture(const std::string& entry) {
    const auto items = table();
    return std::any_of(items.begin(), items.end(), [&](const Item& item) {
        // Only the first stageCount stages are filled in for an item, so the search must not run
        // on into the rest of the array.
        const auto stages = std::span(item.stages).first(static_cast<std::size_t>(item.stageCount));
        return std::any_of(stages.begin(), stages.end(), [&](const Stage& stage) { return showsStage(entry, stage); });
    });
}

}  // namespace

// The carried list is read once and shared, so the item checks and the search for strays judge the
// same entries. Findings come in a fixed order: items, unknown entries, then slots.
std::vector<Finding> check(loom::SettingsStore& store) {
    const std::vector<std::string> entries = carriedEntries(store);
    std::vector<Finding> findings;
    for (const Item& item : table()) checkItem(store, entries, item, findings);
    for (const std::string& entry : entries)
        if (!isItemPicture(entry)) findings.push_back({entry, "is carried but is no item of the house"});
    for (const char* slot : keys::d32Slots) {
        const int value = store.getInt(slot);
        const auto items = table();
        // Zero is an empty slot. Another value must be the placedAs of an item that lists this
        // very slot, so a part's number in a slot not its own is reported as well.
        const bool known = value == 0 || std::any_of(items.begin(), items.end(), [&](const Item& item) {
                               return item.placedAs == value &&
                                      std::find(std::begin(item.slots), std::end(item.slots), slot) != std::end(item.slots);
                           });
        if (!known) findings.push_back({slot, "holds " + std::to_string(value) + ", which is no part"});
    }
    return findings;
}

}  // namespace ledger
