/*
 * Gives a run its own view of a start state and records what the run touches. KeyIndex turns names
 * into numbers, and those numbers index the value pointers, the seen marks and the read and write
 * lists. Writes are stored apart and only redirect pointers, so the start state stays unchanged
 * but must outlive the store. After the run, progressedFrom uses the list of written keys to
 * compare just those with the start.
 */
#include "WatchingStore.h"

#include <algorithm>
#include <utility>

#include "StateAbstraction.h"
#include "state/Keys.h"

namespace prove {

int KeyIndex::lookUp(std::string_view key) {
    if (const auto found = byName_.find(key); found != byName_.end()) return found->second;
    const int number = numbers_.of(std::string(key));
    byName_.emplace(std::string(key), number);
    learn(number);
    return number;
}

void KeyIndex::learn(int key) {
    const auto at = static_cast<std::size_t>(key);
    // Numbers may arrive out of order, leaving gaps whose null name makes info() call this later.
    // Only the name's address is kept, so the string in numbers_ must stay where it is.
    if (at >= info_.size()) info_.resize(at + 1);
    const std::string& name = numbers_.at(key);
    info_[at] = {.name = &name, .unread = isUnread(name), .bookkeeping = isBookkeeping(name), .inventory = isInventoryKey(name)};
}

WatchingStore::WatchingStore(const Flat& start, KeyIndex& keys, Watch& watch)
    : keys_(keys), watch_(watch), values_(start.stored()) {
    lastTag_ = keys_.of(keys::lastTag);
}

int WatchingStore::getInt(std::string_view key) {
    const loom::StoredValue* value = read(key);
    return value ? loom::storedAsInt(*value) : 0;
}

std::string WatchingStore::getString(std::string_view key) {
    if (key == keys::selectedParts) watch_.selectionRead = true;
    const loom::StoredValue* value = read(key);
    return value ? loom::storedAsString(*value) : std::string();
}

void WatchingStore::setInt(std::string_view key, int value) {
    const int number = noteWrite(key);
    if (number == lastTag_) watch_.shown.insert(value);
    put(number, value);
}

void WatchingStore::setString(std::string_view key, std::string_view value) { put(noteWrite(key), std::string(value)); }

void WatchingStore::erase(std::string_view key) {
    const auto number = static_cast<std::size_t>(noteWrite(key));
    // A number past the end already reads as absent, so nothing needs to grow; the erase is still
    // noted as a write.
    if (number < values_.size()) values_[number] = nullptr;
}

void WatchingStore::forEach(const std::function<void(const std::string&, const loom::StoredValue&)>& visit) {
    std::vector<std::pair<const std::string*, const loom::StoredValue*>> present;
    for (std::size_t key = 0; key < values_.size(); ++key)
        if (values_[key]) present.emplace_back(&keys_.name(static_cast<int>(key)), values_[key]);
    // Key numbers follow no name order, so sorting makes the visit independent of the numbering.
    std::sort(present.begin(), present.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    for (const auto& [name, value] : present) visit(*name, *value);
}

bool WatchingStore::progressedFrom(const Flat& start) const {
    bool carried = false;
    for (const int key : watch_.written) {
        // Inventory is tested first because entry keys also count as bookkeeping and would
        // otherwise be passed over. The entries are compared once at the end, so swapping two
        // items is no progress.
        if (keys_.inventory(key)) carried = true;
        else if (!keys_.bookkeeping(key) && identityText(at(key)) != identityText(start.storedAt(key))) return true;
    }
    if (!carried) return false;
    return carriedOf([&](std::string_view key) { return start.storedAt(keys_.of(key)); }) !=
           carriedOf([&](std::string_view key) { return at(keys_.of(key)); });
}

const loom::StoredValue* WatchingStore::read(std::string_view key) {
    const int number = keys_.of(key);
    const auto at = static_cast<std::size_t>(number);
    if (at >= watch_.seen.size()) watch_.seen.resize(at + 1, 0);
    // A key already written is marked 2 and so stays out of reads: its value comes from the run,
    // not from the start.
    if (!watch_.seen[at] && !keys_.unread(number)) {
        watch_.seen[at] = 1;
        watch_.reads.push_back(number);
    }
    return this->at(number);
}

int WatchingStore::noteWrite(std::string_view key) {
    const int number = keys_.of(key);
    const auto at = static_cast<std::size_t>(number);
    if (at >= watch_.seen.size()) watch_.seen.resize(at + 1, 0);
    // A key read earlier goes from 1 to 2 and ends up in both lists, once in each.
    if (watch_.seen[at] != 2) {
        watch_.seen[at] = 2;
        watch_.written.push_back(number);
    }
    return number;
}

void WatchingStore::put(int key, loom::StoredValue value) {
    const auto at = static_cast<std::size_t>(key);
    if (at >= values_.size()) values_.resize(at + 1, nullptr);
    // A deque keeps its elements in place when it grows at the end, so pointers from earlier
    // writes stay valid.
    values_[at] = &written_.emplace_back(std::move(value));
}

}  // namespace prove
