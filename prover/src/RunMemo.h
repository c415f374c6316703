#pragma once
// The outcomes of runs of the game (a view entered, a move played) kept by what they read,
// so that a run whose keys read the same values is not played again. Keys and values are
// numbered once, a state is a row of value numbers, and a lookup hashes and compares
// numbers only: it is done millions of times, the runs it saves are a hundred times dearer.
// Every part here is safe to use from several exploring threads at once.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "StateAbstraction.h"

namespace prove {

// Things numbered once, in the order they are first met, from any thread; a number handed out
// keeps naming what it named. Finding a thing's number takes a shared lock; finding what a
// number names takes none (it is done in every run's inner loops), as things are kept in
// blocks that never move and a number is only known once its thing is in place.
template <typename Thing, typename Number = int, typename Hash = std::hash<Thing>>
class Numbering {
public:
    Numbering() : blocks_(std::make_unique<std::atomic<Thing*>[]>(maxBlocks)) {}
    Number of(const Thing& thing) {
        {
            const std::shared_lock lock(mutex_);
            if (const auto found = numbers_.find(thing); found != numbers_.end()) return found->second;
        }
        const std::unique_lock lock(mutex_);
        const auto [at, added] = numbers_.try_emplace(thing, static_cast<Number>(size_));
        if (added) {
            if (size_ % blockSize == 0) {
                if (size_ / blockSize == maxBlocks) throw std::length_error("more things numbered than a proof can hold");
                owned_.push_back(std::make_unique<Thing[]>(blockSize));
                blocks_[size_ / blockSize].store(owned_.back().get(), std::memory_order_release);
            }
            blocks_[size_ / blockSize].load(std::memory_order_relaxed)[size_ % blockSize] = thing;
            ++size_;
        }
        return at->second;
    }
    const Thing& at(Number number) const {
        const auto index = static_cast<std::size_t>(number);
        const Thing* block = index / blockSize < maxBlocks ? blocks_[index / blockSize].load(std::memory_order_acquire) : nullptr;
        if (!block) throw std::out_of_range("no thing has this number");
        return block[index % blockSize];
    }

private:
    static constexpr std::size_t blockSize = 1024, maxBlocks = std::size_t{1} << 16;

    mutable std::shared_mutex mutex_;
    std::unordered_map<Thing, Number, Hash> numbers_;
    std::size_t size_ = 0;
    std::vector<std::unique_ptr<Thing[]>> owned_;
    std::unique_ptr<std::atomic<Thing*>[]> blocks_;
};

// A row of numbers hashed, to number the rows themselves.
struct RowHash {
    template <typename Row>
    std::size_t operator()(const Row& row) const {
        std::uint64_t hash = 0x9e3779b97f4a7c15u;
        for (const auto number : row) hash = (hash ^ static_cast<std::uint64_t>(number)) * 0x100000001b3u;
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }
};

// Saved keys, by name.
using KeyNumbers = Numbering<std::string>;

// Saved values; 0 is a key the state lacks.
using ValueNumber = std::uint32_t;
inline constexpr ValueNumber absentValue = 0;

class ValueNumbers {
public:
    ValueNumber of(const loom::StoredValue& value) { return numbers_.of(value) + 1; }
    const loom::StoredValue& value(ValueNumber number) const { return numbers_.at(number - 1); }

private:
    Numbering<loom::StoredValue, ValueNumber> numbers_;
};

// Saved keys by number with their values numbered, as a state and a run's start are kept.
std::vector<ValueNumber> numberedValues(const StoreSnapshot& keys, KeyNumbers& keyNumbers, ValueNumbers& valueNumbers);

// The sets of keys runs read, numbered once: runs read one of a few thousand sets of some
// eighty keys, and a state hashes each set it is looked up by once.
using KeySets = Numbering<std::vector<int>, int, RowHash>;

// A state's values by key number, and the hash of its values of each key set, made when
// first asked for. Used by one thread at a time.
class Flat {
public:
    Flat(const StoreSnapshot& keys, KeyNumbers& keyNumbers, ValueNumbers& valueNumbers, const KeySets& sets);
    ValueNumber at(int key) const {
        return static_cast<std::size_t>(key) < values_.size() ? values_[static_cast<std::size_t>(key)] : absentValue;
    }
    std::size_t hashOf(int set) const;
    bool same(int set, const std::vector<ValueNumber>& values) const;
    // The values themselves by key number, nullptr where the state lacks the key: a run's
    // store starts as a copy of these.
    const std::vector<const loom::StoredValue*>& stored() const { return stored_; }
    const loom::StoredValue* storedAt(int key) const {
        return static_cast<std::size_t>(key) < stored_.size() ? stored_[static_cast<std::size_t>(key)] : nullptr;
    }
    // Told apart from every other Flat made in this process, also one made where it was.
    std::uint64_t serial() const { return serial_; }

private:
    std::vector<ValueNumber> values_;
    std::vector<const loom::StoredValue*> stored_;
    std::uint64_t serial_;
    const KeySets& sets_;
    mutable std::vector<std::size_t> hashes_;
    mutable std::vector<char> hashed_;
};

// Outcomes of one run, by what they read: runs that read the same keys are grouped, and
// within a group found by the values read (by their hash, then compared number by number).
// A group's table is open-addressed and keeps each hash beside its entry: a lookup that
// finds nothing, the most common kind in a group, touches one line of memory.
template <typename Entry>
class Memo {
public:
    const Entry* find(const Flat& state) const {
        const std::scoped_lock lock(mutex_);
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            const Group& group = groups_[g];
            const std::size_t hash = state.hashOf(group.set);
            const std::size_t mask = group.slots.size() - 1;
            for (std::size_t at = hash & mask; group.slots[at].kept; at = (at + 1) & mask)
                if (group.slots[at].hash == hash && state.same(group.set, group.slots[at].kept->values)) {
                    const Entry* found = group.slots[at].kept->entry.get();
                    // The group that answered is asked first next time: states explored one
                    // after another mostly agree on what a run there reads.
                    if (g > 0) std::swap(groups_[g], groups_[g - 1]);
                    return found;
                }
        }
        return nullptr;
    }
    // The set of keys it read, and the state whose values they read.
    const Entry& add(std::unique_ptr<Entry> entry, int set, const std::vector<int>& keys, const Flat& state) {
        auto kept = std::make_unique<Kept>();
        kept->values.reserve(keys.size());
        for (const int key : keys) kept->values.push_back(state.at(key));
        kept->entry = std::move(entry);
        const Entry& result = *kept->entry;
        const std::size_t hash = state.hashOf(set);
        const std::scoped_lock lock(mutex_);
        auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.set == set; });
        if (group == groups_.end()) {
            groups_.push_back({.set = set, .slots = std::vector<Slot>(4), .count = 0});
            group = groups_.end() - 1;
        }
        if ((group->count + 1) * 2 > group->slots.size()) grow(*group);
        place(group->slots, {.hash = hash, .kept = kept.get()});
        ++group->count;
        kept_.push_back(std::move(kept));
        return result;
    }

private:
    struct Kept {
        std::vector<ValueNumber> values;  // of the group's keys, in order
        std::unique_ptr<Entry> entry;
    };
    struct Slot {
        std::size_t hash = 0;
        const Kept* kept = nullptr;  // none: the slot is free
    };
    struct Group {
        int set = 0;
        std::vector<Slot> slots;  // a power of two, at most half full
        std::size_t count = 0;
    };

    static void place(std::vector<Slot>& slots, Slot slot) {
        const std::size_t mask = slots.size() - 1;
        std::size_t at = slot.hash & mask;
        while (slots[at].kept) at = (at + 1) & mask;
        slots[at] = slot;
    }
    static void grow(Group& group) {
        std::vector<Slot> larger(group.slots.size() * 2);
        for (const Slot& slot : group.slots)
            if (slot.kept) place(larger, slot);
        group.slots = std::move(larger);
    }

    mutable std::mutex mutex_;
    mutable std::vector<Group> groups_;  // the order is only the order they are asked in
    std::vector<std::unique_ptr<Kept>> kept_;
};

// Memos by a name made once per place (a view, a move in a view), each where it stays. The
// names are spread over shards, each with its own lock: every thread asks for a memo at
// every view it walks.
template <typename Entry, typename Name>
class MemoTable {
public:
    Memo<Entry>& at(const Name& name) {
        // The top six bits of the mixed hash.
        Shard& shard = shards_[(std::hash<Name>{}(name) * 0x9e3779b97f4a7c15u) >> 58];
        const std::scoped_lock lock(shard.mutex);
        std::unique_ptr<Memo<Entry>>& memo = shard.memos[name];
        if (!memo) memo = std::make_unique<Memo<Entry>>();
        return *memo;
    }

    // A whole table is millions of small blocks: it is dropped a shard at a time, on several
    // threads at once.
    static constexpr std::size_t shardCount = 64;
    void clear(std::size_t shard) {
        const std::scoped_lock lock(shards_[shard].mutex);
        shards_[shard].memos.clear();
    }

private:
    struct Shard {
        std::mutex mutex;
        std::unordered_map<Name, std::unique_ptr<Memo<Entry>>> memos;
    };
    std::array<Shard, shardCount> shards_;
};

// What identifies a view, numbered.
using TextNumbers = Numbering<std::string>;

// Driver lines numbered once: a few thousand distinct lines make up every way and move, so a
// move keeps its lines as numbers.
using Lines = std::vector<std::uint32_t>;
using LineNumbers = Numbering<std::string, std::uint32_t>;

inline Lines joinedLines(const Lines& way, const Lines& more) {
    Lines lines = way;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The ways to a view from a state's main view, numbered once: a memo is named by the number.
using Ways = Numbering<Lines, int, RowHash>;

}  // namespace prove
