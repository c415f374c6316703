#pragma once
// What a state of the house is to the prover: the saved keys minus bookkeeping, with the
// inventory as a sorted multiset; and the store a run plays on, which writes down every key
// the game read before writing it, so that runs reading the same values can be reused.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "loom/Settings.h"
#include "state/StoreSnapshot.h"

namespace prove {

// ---- the keys' roles --------------------------------------------------------------------
// Where the player is and what is open, not what was done: left out of a state.
bool isBookkeeping(std::string_view key);
// Reads that only choose a text or count play time: left out of what a run looked at.
bool isUnread(std::string_view key);

// ---- reading saved keys -----------------------------------------------------------------
int intOf(const StoreSnapshot& keys, std::string_view key);
std::vector<std::string> inventoryOf(const StoreSnapshot& keys);
StoreSnapshot readAll(loom::SettingsStore& store);

// The identity of a state: progress keys that read other than 0 or "", and the inventory
// as a sorted multiset (its order and selection change nothing that can follow).
std::string progressId(const StoreSnapshot& keys);

// ---- what a run looked at -----------------------------------------------------------------
// Every key read before it was written, with the value it had. The game is deterministic and
// reads its state only from the store (the scene's own lock entries start afresh at every
// resume), so a run that reads the same values does the same again.
using ReadSet = std::vector<std::pair<std::string, std::optional<loom::StoredValue>>>;

class WatchingStore final : public loom::SettingsStore {
public:
    struct Watch {
        std::set<int> shown;         // every detail id built (each build writes it to "lastTag")
        bool selectionRead = false;  // a tap that never reads the selection does the same whatever is selected
        std::map<std::string, std::optional<loom::StoredValue>, std::less<>> reads;
        std::set<std::string, std::less<>> written;
    };
    WatchingStore(const StoreSnapshot& keys, Watch& watch) : values_(keys), watch_(watch) {}

    int getInt(std::string_view key) override;
    std::string getString(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    void flush() override {}
    void forEach(const std::function<void(const std::string&, const loom::StoredValue&)>& visit) override;
    const StoreSnapshot& values() const { return values_; }

private:
    const loom::StoredValue* read(std::string_view key);
    void noteWrite(std::string_view key);

    StoreSnapshot values_;
    Watch& watch_;
};

}  // namespace prove
