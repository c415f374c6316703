/*
 * Holds the fixed item data and answers lookups on it: the Japanese and English text for an item
 * key, and the key behind a pickup tag. The two tables are searched separately, so an item may
 * stand in one and not the other: the drone can be picked up but has no description, while the
 * filled pots are described but have no pickup row. A failed lookup gives null, and a successful
 * one points into constant tables that last for the whole run.
 */
#include <algorithm>
#include <array>

#include "Items.h"
#include "registry/Ids.h"
#include "state/Keys.h"

namespace items {
namespace {

using namespace keys;

// Several keys can share one text, as the three keys of the house do. Keys left out of the braces
// become null, so a row may list one to four.
struct DescribedKeys {
    std::array<const char*, 4> keys;
    Description text;
};

// The search takes the first row that lists a key, so a key repeated further down would never show
// its second text.
constexpr DescribedKeys descriptions[] = {
    {.keys = {itemBattery}, .text = {.jp = "電池だ。", .en = "It's a battery."}},
    {.keys = {itemCocoaCan}, .text = {.jp = "ココアの缶だ。", .en = "It's a  cocoa can."}},
    {.keys = {itemKeyBed, itemKeyBox, itemKeyStairs}, .text = {.jp = "カギだ。", .en = "It's the key."}},
    {.keys = {itemLithiumBattery}, .text = {.jp = "リチウム電池だ。", .en = "It's a lithium battery."}},
    {.keys = {itemMemo1}, .text = {.jp = "メモだ。", .en = "It's a note."}},
    {.keys = {memo2}, .text = {.jp = "メモだ、何も書いていないな。", .en = "It's a note, nothing is written."}},
    // The number is the door keypad's opening number; both must change together.
    {.keys = {itemMemo3}, .text = {.jp = "86429と書いてある。", .en = "It is written as 86429."}},
    {.keys = {itemDish1, itemDish2}, .text = {.jp = "汚れた皿だ。", .en = "It's a dirty dish."}},
    {.keys = {itemParts1, itemParts2, itemParts3, itemParts4}, .text = {.jp = "どこかのパーツだ。", .en = "It's a part of something."}},
    {.keys = {itemPot}, .text = {.jp = "ポットだ。", .en = "It's a pot."}},
    {.keys = {itemPot2}, .text = {.jp = "水の入ったポットだ。", .en = "It's a pot with water."}},
    {.keys = {itemPot3}, .text = {.jp = "お湯の入ったポットだ。", .en = "It's a pot with hot water."}},
    {.keys = {itemWater}, .text = {.jp = "水差しだ。", .en = "It's a pitcher."}},
    {.keys = {itemWater2}, .text = {.jp = "水の入った水差しだ。", .en = "It's a pitcher with water."}},
    {.keys = {itemWrench}, .text = {.jp = "レンチだ。", .en = "It's a wrench."}},
    {.keys = {itemKnife}, .text = {.jp = "ナイフだ。", .en = "It's a knife."}},
};

// Each tag needs a single row, because pickUpOf stops at the first match. The lithium battery
// alone sets removesBlink.
constexpr PickUp pickUps[] = {
    {.tag = pickup_tag::battery, .key = itemBattery, .removesBlink = false},
    {.tag = pickup_tag::cocoaCan, .key = itemCocoaCan, .removesBlink = false},
    {.tag = pickup_tag::dish1, .key = itemDish1, .removesBlink = false},
    {.tag = pickup_tag::dish2, .key = itemDish2, .removesBlink = false},
    {.tag = pickup_tag::drone, .key = itemDrone, .removesBlink = false},
    {.tag = pickup_tag::keyBed, .key = itemKeyBed, .removesBlink = false},
    {.tag = pickup_tag::keyBox, .key = itemKeyBox, .removesBlink = false},
    {.tag = pickup_tag::keyStairs, .key = itemKeyStairs, .removesBlink = false},
    {.tag = pickup_tag::knife, .key = itemKnife, .removesBlink = false},
    {.tag = pickup_tag::lithiumBattery, .key = itemLithiumBattery, .removesBlink = true},
    {.tag = pickup_tag::memo1, .key = itemMemo1, .removesBlink = false},
    {.tag = pickup_tag::parts1, .key = itemParts1, .removesBlink = false},
    {.tag = pickup_tag::parts2, .key = itemParts2, .removesBlink = false},
    {.tag = pickup_tag::parts3, .key = itemParts3, .removesBlink = false},
    {.tag = pickup_tag::parts4, .key = itemParts4, .removesBlink = false},
    {.tag = pickup_tag::pot, .key = itemPot, .removesBlink = false},
    {.tag = pickup_tag::water, .key = itemWater, .removesBlink = false},
    {.tag = pickup_tag::wrench, .key = itemWrench, .removesBlink = false},
};

// The drone shows its battery going in for a second before it is powered.
constexpr PassingPicture passing[] = {
    {.showing = pictures::droneBatteryIn, .becomes = pictures::droneReady},
};

}  // namespace

std::span<const PassingPicture> passingPictures() { return passing; }

const Description* descriptionOf(std::string_view key) {
    // The null test has to come before the comparison: unused slots are null, and building a
    // string view from null is undefined. The comparison is by text, not by address.
    for (const DescribedKeys& entry : descriptions)
        if (std::any_of(std::begin(entry.keys), std::end(entry.keys), [&](const char* described) { return described && key == described; }))
            return &entry.text;
    return nullptr;
}

// Gives null for a tag that is no pickup, so callers must test the result before reading the key.
const PickUp* pickUpOf(int tag) {
    const auto found = std::find_if(std::begin(pickUps), std::end(pickUps), [&](const PickUp& p) { return p.tag == tag; });
    return found == std::end(pickUps) ? nullptr : &*found;
}

}  // namespace items
