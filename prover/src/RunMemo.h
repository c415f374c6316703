#pragma once
// The outcomes of runs of the game (a view entered, a move played) kept by what they read,
// so that a run whose keys read the same values is not played again.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "StateAbstraction.h"

namespace prove {

// Saved keys numbered once, and a state's values coded by number, so that runs are found
// again without looking keys up by name.
class KeyNumbers {
public:
    int of(const std::string& key) { return numbers_.try_emplace(key, static_cast<int>(numbers_.size())).first->second; }
    int at(const std::string& key) const { return numbers_.at(key); }
    std::size_t size() const { return numbers_.size(); }

private:
    std::unordered_map<std::string, int> numbers_;
};

struct Flat {
    std::vector<std::string> codes;   // by key number; "\x01" for a key the state lacks
    std::vector<std::size_t> hashes;  // of each code
    const std::string& code(int key) const {
        static const std::string absent("\x01");
        return key < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(key)] : absent;
    }
    std::size_t hash(int key) const {
        static const std::size_t absent = std::hash<std::string>{}("\x01");
        return key < static_cast<int>(hashes.size()) ? hashes[static_cast<std::size_t>(key)] : absent;
    }
};

inline std::string codeOf(const loom::StoredValue& value) {
    if (const int* integer = std::get_if<int>(&value)) return 'i' + std::to_string(*integer);
    return 's' + std::get<std::string>(value);
}

inline Flat flatten(const StoreSnapshot& keys, KeyNumbers& numbers) {
    for (const auto& entry : keys) numbers.of(entry.first);
    Flat flat;
    flat.codes.assign(numbers.size(), std::string("\x01"));
    for (const auto& [key, value] : keys) flat.codes[static_cast<std::size_t>(numbers.at(key))] = codeOf(value);
    for (const std::string& code : flat.codes) flat.hashes.push_back(std::hash<std::string>{}(code));
    return flat;
}

// Outcomes of one run, by what they read: runs that read the same keys are grouped, and
// within a group found by the values read (by their hash, then compared value by value).
// An Entry has `ReadSet reads`.
template <typename Entry>
struct Memo {
    struct Kept {
        std::string values;  // the codes read, each ended by \x02
        std::unique_ptr<Entry> entry;
    };
    struct Group {
        std::vector<int> keys;
        std::unordered_multimap<std::size_t, Kept> byValues;
    };
    std::vector<Group> groups;

    static std::size_t hashOf(const std::vector<int>& keys, const Flat& state) {
        std::size_t hash = 0;
        for (const int key : keys) hash = hash * 1000003u ^ state.hash(key);
        return hash;
    }
    static bool same(const std::vector<int>& keys, const std::string& values, const Flat& state) {
        std::size_t at = 0;
        for (const int key : keys) {
            const std::string& code = state.code(key);
            if (values.compare(at, code.size(), code) != 0 || at + code.size() >= values.size() || values[at + code.size()] != '\x02')
                return false;
            at += code.size() + 1;
        }
        return at == values.size();
    }
    const Entry* find(const Flat& state) const {
        for (const Group& group : groups) {
            const auto [first, last] = group.byValues.equal_range(hashOf(group.keys, state));
            for (auto kept = first; kept != last; ++kept)
                if (same(group.keys, kept->second.values, state)) return kept->second.entry.get();
        }
        return nullptr;
    }
    const Entry& add(Entry entry, const Flat& state, KeyNumbers& numbers) {
        std::vector<int> keys;
        for (const auto& read : entry.reads) keys.push_back(numbers.of(read.first));
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.keys == keys; });
        if (group == groups.end()) {
            groups.push_back({keys, {}});
            group = groups.end() - 1;
        }
        // The group holds the keys, the kept values what they read: the entry need not keep them.
        entry.reads = {};
        Kept kept{.values = {}, .entry = std::make_unique<Entry>(std::move(entry))};
        for (const int key : keys) kept.values += state.code(key) + '\x02';
        const Entry& result = *kept.entry;
        group->byValues.emplace(hashOf(keys, state), std::move(kept));
        return result;
    }
};

}  // namespace prove
