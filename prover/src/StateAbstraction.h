#pragma once
// What a state of the house is to the prover: the saved keys minus bookkeeping, with the
// inventory as a sorted multiset.
#include <functional>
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
// An inventory entry or the inventory's count: the inventory is compared as a multiset.
bool isInventoryKey(std::string_view key);

// ---- reading saved keys -----------------------------------------------------------------
int intOf(const StoreSnapshot& keys, std::string_view key);
std::vector<std::string> inventoryOf(const StoreSnapshot& keys);
StoreSnapshot readAll(loom::SettingsStore& store);

// A value as a state's identity reads it: 0, "" and absent (nullptr) all read "".
std::string identityText(const loom::StoredValue* value);
// The entries carried, sorted, each key read through `valueOf` (nullptr: absent).
std::vector<std::string> carriedOf(const std::function<const loom::StoredValue*(std::string_view key)>& valueOf);

// The identity of a state: progress keys that read other than 0 or "", and the inventory
// as a sorted multiset (its order and selection change nothing that can follow).
std::string progressId(const StoreSnapshot& keys);
// Keys written over others, in key order: a value, or nullptr where the key was erased. The
// names and values are the prover's numbered ones, which stay where they are.
using Overlay = std::vector<std::pair<std::string_view, const loom::StoredValue*>>;
// The identity of the keys with the overlay laid over them, made without copying them.
std::string progressId(const StoreSnapshot& keys, const Overlay& over);
StoreSnapshot laidOver(StoreSnapshot keys, const Overlay& over);

}  // namespace prove
