#pragma once
// Item content: what the message bar says of each item, and which hotspot tags pick one up.
#include <string_view>

#include "state/Text.h"

namespace items {

// The unfolded memo is never a saved flag, only the key of its inventory entry.
inline constexpr const char* memo2 = "_memo2";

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
