#pragma once
// What a proof from a new game must see happen: every main view and every event the house
// names in its registry of ids.
#include <set>

namespace prove {

// Every main view the player can stand in (room × 10 + direction).
std::set<int> mainViewsToReach();
// Every event.
std::set<int> eventsToRaise();

}  // namespace prove
