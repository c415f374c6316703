#pragma once
// The item ledger: where every item of the house is, read from a store. An item lies in its
// place (its pick-up flag is 0), is carried (an inventory entry shows it), sits in a slot of
// the four-position panel, or is used up (the flag that records its use is set). Exactly one
// of these holds at every moment a store can be left in; check() names every item for which
// none or more than one does.
//
//   if (const auto findings = ledger::check(store); !findings.empty())
//       std::cerr << findings[0].item << ' ' << findings[0].problem << '\n';
//
// The items and their stages are content: game/content/ItemLedger.cpp.
#include <array>
#include <span>
#include <string>
#include <vector>

namespace loom {
class SettingsStore;
}

namespace ledger {

struct Finding {
    std::string item;     // item key, "_knife"; or the inventory entry / slot key that is no item
    std::string problem;  // a short sentence: "is nowhere", "is carried twice", ...
};

// Every item of the house is lying in its place, carried, placed in a slot, or used up by the
// flag that records its use: never nowhere, never twice. Empty when the ledger holds.
std::vector<Finding> check(loom::SettingsStore& store);

// The item keys the ledger knows, in table order.
std::span<const char* const> items();

// ---- The content table ----

// What records that a stage of an item has been used: an integer key at or above a value,
// or one of a few inventory entries that carry the item inside another (the battery in the
// drone).
struct Use {
    const char* flag = nullptr;
    int atLeast = 1;
    std::array<const char*, 2> carriedInside{};
};

// One form of an item. Its inventory entry is "p" + key + ".png", plus the other pictures
// the close-up turns it into. Using a stage that has a next one hands that one over.
struct Stage {
    const char* key = nullptr;
    std::array<const char*, 4> morePictures{};
    Use use{};  // no flag and nothing inside: the stage is never used up
};

struct Item {
    const char* key = nullptr;  // also the pick-up flag of its first stage
    std::array<Stage, 3> stages{};
    int stageCount = 1;
    // Slots of a panel it can be placed in, and the value a slot holds while it is there.
    std::span<const char* const> slots{};
    int placedAs = 0;
};

std::span<const Item> table();

}  // namespace ledger
