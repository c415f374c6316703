/*
 * Turns a state's saved keys into a row of value numbers and answers a memo's lookups on it by
 * hash and comparison. Flat keeps references into the shared numberings, which must outlive it.
 */
#include "RunMemo.h"

namespace prove {

std::vector<ValueNumber> numberedValues(const StoreSnapshot& keys, KeyNumbers& keyNumbers, ValueNumbers& valueNumbers) {
    std::vector<ValueNumber> values;
    for (const auto& [key, value] : keys) {
        const auto number = static_cast<std::size_t>(keyNumbers.of(key));
        // Key numbers are shared by all states, so a row can have gaps: keys 0 and 3 give four
        // places, the middle two absent.
        if (number >= values.size()) values.resize(number + 1, absentValue);
        values[number] = valueNumbers.of(value);
    }
    return values;
}

Flat::Flat(const StoreSnapshot& keys, KeyNumbers& keyNumbers, ValueNumbers& valueNumbers, const KeySets& sets)
    : values_(numberedValues(keys, keyNumbers, valueNumbers)), sets_(sets) {
    static std::atomic<std::uint64_t> made{0};
    serial_ = made.fetch_add(1, std::memory_order_relaxed);
    stored_.reserve(values_.size());
    for (const ValueNumber value : values_) stored_.push_back(value == absentValue ? nullptr : &valueNumbers.value(value));
}

std::size_t Flat::hashOf(int set) const {
    const auto at = static_cast<std::size_t>(set);
    if (at >= hashed_.size()) {
        hashed_.resize(at + 1, 0);
        hashes_.resize(at + 1, 0);
    }
    // A separate flag marks a hash as made, since 0 can be a real hash.
    if (!hashed_[at]) {
        std::uint64_t hash = 0x9e3779b97f4a7c15u;
        for (const int key : sets_.at(set)) hash = (hash ^ this->at(key)) * 0x100000001b3u;
        hashes_[at] = static_cast<std::size_t>(hash ^ (hash >> 29));
        hashed_[at] = 1;
    }
    return hashes_[at];
}

bool Flat::same(int set, const std::vector<ValueNumber>& values) const {
    const std::vector<int>& keys = sets_.at(set);
    // The values must stand in the set's key order, as Memo::add stores them.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (values[i] != at(keys[i])) return false;
    return true;
}

}  // namespace prove
