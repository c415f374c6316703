#pragma once
// The store a run plays on: a state's values by key number, read without a lock or a string
// compare, and every key the game read before writing it written down, so that runs reading
// the same values can be reused.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RunMemo.h"

namespace prove {

// One thread's names of the saved keys: the shared numbering asked once per name, and what
// the prover makes of each key kept beside its number.
class KeyIndex {
public:
    explicit KeyIndex(KeyNumbers& numbers) : numbers_(numbers) {}
    int of(std::string_view key) {
        // The game names most keys by the same constant every time: the name's address finds
        // its number without hashing it, the name itself compared to be sure.
        Recent& recent = recent_[(reinterpret_cast<std::uintptr_t>(key.data()) >> 3) % recent_.size()];
        if (recent.data == key.data() && recent.name && *recent.name == key) return recent.key;
        const int number = lookUp(key);
        recent = {.data = key.data(), .name = &name(number), .key = number};
        return number;
    }
    const std::string& name(int key) { return *info(key).name; }
    bool unread(int key) { return info(key).unread; }
    bool bookkeeping(int key) { return info(key).bookkeeping; }
    bool inventory(int key) { return info(key).inventory; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct Info {
        const std::string* name = nullptr;
        bool unread = false, bookkeeping = false, inventory = false;
    };
    const Info& info(int key) {
        const auto at = static_cast<std::size_t>(key);
        if (at >= info_.size() || !info_[at].name) learn(key);
        return info_[at];
    }
    void learn(int key);
    int lookUp(std::string_view key);
    struct Recent {
        const char* data = nullptr;
        const std::string* name = nullptr;
        int key = 0;
    };

    KeyNumbers& numbers_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName_;
    std::vector<Info> info_;  // by key number
    std::array<Recent, 512> recent_{};
};

class WatchingStore final : public loom::SettingsStore {
public:
    struct Watch {
        std::set<int> shown;         // every detail id built (each build writes it to "lastTag")
        bool selectionRead = false;  // a tap that never reads the selection does the same whatever is selected
        std::vector<int> reads;      // keys read before they were written, as first read
        std::vector<int> written;    // as first written
        std::vector<char> seen;      // by key number: 1 read, 2 written
    };
    WatchingStore(const Flat& start, KeyIndex& keys, Watch& watch);

    int getInt(std::string_view key) override;
    std::string getString(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    void flush() override {}
    void forEach(const std::function<void(const std::string&, const loom::StoredValue&)>& visit) override;

    // What a key holds now, by number; nullptr when it is absent.
    const loom::StoredValue* at(int key) const {
        return static_cast<std::size_t>(key) < values_.size() ? values_[static_cast<std::size_t>(key)] : nullptr;
    }
    // Whether what was written leaves another state than the start: a progress key that reads
    // otherwise (0, "" and absent alike), or another multiset of items carried.
    bool progressedFrom(const Flat& start) const;

private:
    const loom::StoredValue* read(std::string_view key);
    int noteWrite(std::string_view key);
    void put(int key, loom::StoredValue value);

    KeyIndex& keys_;
    Watch& watch_;
    std::vector<const loom::StoredValue*> values_;  // by key number: the start's, or one written here
    std::deque<loom::StoredValue> written_;         // what values_ points at once written
    int lastTag_ = 0;                               // the key whose writes name the detail views built
};

}  // namespace prove
