#pragma once
// Item content: what the message bar says of each item, and which hotspot tags pick one up.
#include <span>
#include <string_view>

#include "state/Text.h"

namespace items {

// The unfolded memo is never a saved flag, only the key of its inventory entry.
inline constexpr const char* memo2 = "_memo2";

// Inventory pictures the close-up turns a carried item into.
namespace pictures {
inline constexpr const char* drone = "p_drone.png";
inline constexpr const char* droneCoverAjar = "p_drone2.png";
inline constexpr const char* droneCoverOpen = "p_drone3.png";
inline constexpr const char* droneBatteryIn = "p_drone4.png";
inline constexpr const char* droneReady = "p_drone5.png";
inline constexpr const char* battery = "p_battery.png";
inline constexpr const char* memoFolded = "p_memo1.png";
inline constexpr const char* memoOpen = "p_memo2.png";
}  // namespace pictures

// An inventory picture the close-up shows only for a moment before the item becomes another:
// a game stopped within that moment (the close-up still showing it) resumes with the item it
// was becoming, since nothing accepts the passing picture.
struct PassingPicture {
    const char* showing;
    const char* becomes;
};
std::span<const PassingPicture> passingPictures();

using Description = text::Pair;

// The description of an item key, or nothing for keys without one (the drone's states).
const Description* descriptionOf(std::string_view key);

struct PickUp {
    int tag;
    const char* key;
    bool removesBlink;  // the pick-up also takes away the blinking hint marker
};

// The pick-up of a hotspot tag, or nothing when the tag is no pick-up.
const PickUp* pickUpOf(int tag);

}  // namespace items
