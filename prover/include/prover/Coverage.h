#pragma once
// What a proof from a new game must see happen, taken from the content's own tables: one
// function a list, so that a registry of the house's ids can feed them in one place.
#include <set>

namespace prove {

// View codes are room × 10 + direction: the house has rooms 0 to 6, each four directions.
inline constexpr int viewCodesEnd = 70;
inline constexpr int directionCount = 4;

// Every main view (room × 10 + direction) the main views' tables name: where a hotspot is
// laid, a picture follows flags, the back button leads from or to.
std::set<int> mainViewsToReach();
// Every event the event tables schedule or animate.
std::set<int> eventsToRaise();

}  // namespace prove
