/*
 * Reduces a set of saved keys to text that is equal for states the prover treats as one. The key
 * tests at the top decide what counts; identityText and carriedOf then normalise values and
 * inventory, and progressId joins both into one string. The overlay form of progressId gives the
 * identity of changed keys without building them, while laidOver builds the changed snapshot
 * itself. Both rely on the same overlay convention, where nullptr means erased.
 */
#include "StateAbstraction.h"

#include <algorithm>
#include <array>

#include "state/Keys.h"

namespace prove {
namespace {

// Saved keys that say where the player is and what the scene shows, not what was done.
constexpr const auto& bookkeeping = keys::bookkeepingKeys;
// Keys whose reads only choose a text or count play time.
constexpr const auto& unreadKeys = keys::counterKeys;

// An inventory entry ("parts0", "parts1", ...): the inventory is counted as a set instead.
bool isEntryKey(std::string_view key) {
    // The length test matters because all_of is true for an empty range: a bare "parts" would
    // otherwise pass. "parts12" is an entry, "partsX" is not.
    if (!key.starts_with("parts") || key.size() == 5) return false;
    const std::string_view digits = key.substr(5);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool isBookkeeping(std::string_view key) {
    return isEntryKey(key) || std::find(bookkeeping.begin(), bookkeeping.end(), key) != bookkeeping.end();
}

bool isInventoryKey(std::string_view key) { return key == keys::arrPartsSize || isEntryKey(key); }

bool isUnread(std::string_view key) { return std::find(unreadKeys.begin(), unreadKeys.end(), key) != unreadKeys.end(); }

int intOf(const StoreSnapshot& keys, std::string_view key) {
    const auto found = keys.find(key);
    return found == keys.end() ? 0 : loom::storedAsInt(found->second);
}

std::vector<std::string> inventoryOf(const StoreSnapshot& keys) {
    std::vector<std::string> entries;
    const int count = intOf(keys, keys::arrPartsSize);
    // Entries keep their slot order here, and a missing one becomes an empty string so that index
    // i still means slot i. A count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i) {
        const auto found = keys.find(keys::partsKey(i));
        entries.push_back(found == keys.end() ? std::string() : loom::storedAsString(found->second));
    }
    return entries;
}

StoreSnapshot readAll(loom::SettingsStore& store) {
    StoreSnapshot keys;
    store.forEach([&keys](const std::string& key, const loom::StoredValue& value) { keys[key] = value; });
    return keys;
}

std::string identityText(const loom::StoredValue* value) {
    if (!value) return {};
    // The type is dropped as well: integer 5 and text "5" both read "5". Only the exact text "0"
    // is blanked, so "00" stays distinct.
    if (const int* integer = std::get_if<int>(value)) return *integer == 0 ? std::string() : std::to_string(*integer);
    const std::string& text = std::get<std::string>(*value);
    return text == "0" ? std::string() : text;
}

std::vector<std::string> carriedOf(const std::function<const loom::StoredValue*(std::string_view key)>& valueOf) {
    const loom::StoredValue* count = valueOf(keys::arrPartsSize);
    std::vector<std::string> entries;
    for (int i = 0, size = count ? loom::storedAsInt(*count) : 0; i < size; ++i) {
        const loom::StoredValue* entry = valueOf(keys::partsKey(i));
        entries.push_back(entry ? loom::storedAsString(*entry) : std::string());
    }
    // Sorting makes pick-up order irrelevant, while duplicates remain and still count.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string progressId(const StoreSnapshot& keys) { return progressId(keys, {}); }

std::string progressId(const StoreSnapshot& keys, const Overlay& over) {
    std::string id;
    auto note = [&id](std::string_view key, const loom::StoredValue& value) {
        if (isBookkeeping(key)) return;
        const std::string text = identityText(&value);
        if (text.empty()) return;
        id += key;
        id += '=';
        id += text;
        id += ';';
    };
    // Both in key order: walked side by side, the overlay's value taking the place of the key's.
    auto kept = keys.begin();
    auto laid = over.begin();
    // With keys a=1, c=2 and an overlay of b=5 and c erased, the walk notes a, then b, then drops
    // c, giving "a=1;b=5;|" when nothing is carried.
    while (kept != keys.end() || laid != over.end()) {
        if (laid == over.end() || (kept != keys.end() && kept->first < laid->first)) {
            note(kept->first, kept->second);
            ++kept;
            continue;
        }
        // On equal names the snapshot's value is skipped first, so the key is noted at most once,
        // and not at all when the overlay erases it.
        if (kept != keys.end() && kept->first == laid->first) ++kept;
        if (laid->second) note(laid->first, *laid->second);
        ++laid;
    }
    id += "|";
    for (const std::string& entry : carriedOf([&](std::string_view key) -> const loom::StoredValue* {
             // The binary search needs the overlay sorted by name, as the walk above does. A match
             // holding nullptr is returned as absent, without falling back to the snapshot.
             const auto laid = std::lower_bound(over.begin(), over.end(), key, [](const auto& entry, std::string_view name) { return entry.first < name; });
             if (laid != over.end() && laid->first == key) return laid->second;
             const auto found = keys.find(key);
             return found == keys.end() ? nullptr : &found->second;
         }))
        id += entry + ",";
    return id;
}

// The snapshot is taken by value, so the changes land in this function's own copy.
StoreSnapshot laidOver(StoreSnapshot keys, const Overlay& over) {
    for (const auto& [key, value] : over) {
        if (value) keys.insert_or_assign(std::string(key), *value);
        else if (const auto found = keys.find(key); found != keys.end()) keys.erase(found);
    }
    return keys;
}

}  // namespace prove
