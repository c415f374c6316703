// The item ledger on small hand-made stores: where it holds, and each way an item can be
// lost or doubled.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Items.h"
#include "game/ItemLedger.h"
#include "loom/Settings.h"
#include "registry/Ids.h"
#include "state/Keys.h"

namespace {

// Writes flags and an inventory into an in-memory settings store, runs the ledger's check over it
// and compares the item and problem pairs that come back. A table of hand-made stores covers
// states that hold and states in which an item is missing, doubled or in a form its flags
// contradict. Two further tests go through the ledger's own table instead: one compares it with
// the pick-up tags and the reset keys, the other carries every first-stage picture of its items.
// Each store is built afresh, so no case can lean on what another left behind.
struct Value {
    const char* key;
    int number = 0;
    // When this is set, fill writes it as a string and ignores number, so {"parts0", 0,
    // "p_knife.png"} stores the picture name and not 0.
    const char* text = nullptr;
};

struct Case {
    const char* name;
    std::vector<Value> store;
    std::vector<const char*> carried;  // the inventory, written as the game writes it
    // Compared as a whole with what the check returns, so the order and the number of findings
    // count too. An empty list means the store must hold.
    std::vector<std::pair<std::string, std::string>> findings;
};

// Writes the flags first, then the inventory as numbered entries followed by their count. Two
// carried pictures become entries 0 and 1 and a count of 2, and the same picture may stand twice,
// which is how an item carried twice is set up.
void fill(loom::SettingsStore& store, const Case& c) {
    for (const Value& v : c.store) {
        if (v.text) store.setString(v.key, v.text);
        else store.setInt(v.key, v.number);
    }
    // Returning here keeps whatever arrPartsSize the store list has set. The last case needs that:
    // it writes an entry and a count of 0 itself, to show that the entry is then ignored.
    if (c.carried.empty()) return;
    for (std::size_t i = 0; i < c.carried.size(); ++i) store.setString(keys::partsKey(static_cast<int>(i)), c.carried[i]);
    store.setInt(keys::arrPartsSize, static_cast<int>(c.carried.size()));
}

// clang-format off: a table laid out by hand
const std::vector<Case> cases = {
    {"a new game holds: everything lies in its place", {}, {}, {}},
    {"a carried knife holds", {{"_knife", 1}}, {"p_knife.png"}, {}},
    {"a knife used on the tape holds", {{"_knife", 1}, {"00tapeCut", 1}}, {}, {}},
    {"a picked-up knife that is not carried is nowhere", {{"_knife", 1}}, {}, {{"_knife", "is nowhere"}}},
    {"a knife in two entries is carried twice", {{"_knife", 1}}, {"p_knife.png", "p_knife.png"},
     {{"_knife", "is carried twice"}}},
    {"a carried knife whose flag is 0 is both lying and carried", {}, {"p_knife.png"},
     {{"_knife", "is both lying in its place and carried"}}},
    {"a knife carried after the tape was cut is carried and used up", {{"_knife", 1}, {"00tapeCut", 1}}, {"p_knife.png"},
     {{"_knife", "is both carried and used up"}}},
    {"a part in a slot holds", {{"_parts2", 1}, {"d32P1", 2}}, {}, {}},
    {"a part in a slot and in the bar is both placed and carried", {{"_parts2", 1}, {"d32P1", 2}}, {"p_parts2.png"},
     {{"_parts2", "is both placed and carried"}}},
    {"a part in two slots is placed twice", {{"_parts2", 1}, {"d32P0", 2}, {"d32P3", 2}}, {},
     {{"_parts2", "is placed twice"}}},
    {"a slot holding no part's number is named", {{"d32P2", 7}}, {}, {{"d32P2", "holds 7, which is no part"}}},
    {"a filled pot not yet handed back is nowhere", {{"_pot", 1}, {"d13PotWaterFilled", 1}}, {},
     {{"_pot", "is nowhere"}}},
    {"the pot with water handed back holds", {{"_pot", 1}, {"d13PotWaterFilled", 1}, {"_pot2", 1}}, {"p_pot2.png"}, {}},
    {"the empty pot still carried after filling is named", {{"_pot", 1}, {"d13PotWaterFilled", 1}}, {"p_pot.png"},
     {{"_pot", "is carried as p_pot.png although d13PotWaterFilled records its use"}}},
    {"a pot with water that was never filled is named", {{"_pot", 1}}, {"p_pot2.png"},
     {{"_pot", "is carried as p_pot2.png although d13PotWaterFilled is not set"}}},
    {"hot water poured on the cocoa uses up both the pot and the can",
     {{"_pot", 1}, {"d13PotWaterFilled", 1}, {"13PotWaterBoiled", 1}, {"_cocoaCan", 1}, {"13cocoaSet", 2}}, {}, {}},
    {"cocoa in the cup does not use up the pot", {{"_pot", 1}, {"d13PotWaterFilled", 1}, {"13PotWaterBoiled", 1},
                                                  {"_cocoaCan", 1}, {"13cocoaSet", 1}},
     {"p_pot3.png"}, {}},
    {"a cocoa can still carried once its cocoa is in the cup is named", {{"_cocoaCan", 1}, {"13cocoaSet", 1}},
     {"p_cocoaCan.png"}, {{"_cocoaCan", "is both carried and used up"}}},
    {"the drone with its cover open and the battery beside it holds", {{"_drone", 1}, {"_battery", 1}},
     {"p_battery.png", "p_drone3.png"}, {}},
    {"the battery inside the drone holds", {{"_drone", 1}, {"_battery", 1}}, {"p_drone5.png"}, {}},
    {"a battery both inside the drone and in the bar is named", {{"_drone", 1}, {"_battery", 1}},
     {"p_battery.png", "p_drone4.png"}, {{"_battery", "is both carried and used up"}}},
    {"a drone that flew and is still carried is named", {{"_drone", 1}, {"_battery", 1}, {"51droneFly", 1}},
     {"p_drone5.png"}, {{"_drone", "is both carried and used up"}}},
    {"the unfolded memo holds", {{"_memo1", 1}}, {"p_memo2.png"}, {}},
    {"the burnt memo handed over holds", {{"_memo1", 1}, {"memo2Burn", 1}, {"_memo3", 1}}, {"p_memo3.png"}, {}},
    {"a burnt memo beside the unfolded one is carried twice", {{"_memo1", 1}, {"memo2Burn", 1}},
     {"p_memo2.png", "p_memo3.png"}, {{"_memo1", "is carried twice"}}},
    {"an entry that is no item is named", {}, {"p_spoon.png"}, {{"p_spoon.png", "is carried but is no item of the house"}}},
    {"entries past the count are not read",
     {{"_knife", 1}, {"00tapeCut", 1}, {"arrPartsSize", 0}, {"parts0", 0, "p_knife.png"}}, {}, {}},
};
// clang-format on

TEST(ItemLedgerTest, NamesEveryItemThatIsNowhereOrInMoreThanOnePlace) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loom::MemorySettingsStore store;
        fill(store, c);
        std::vector<std::pair<std::string, std::string>> found;
        // Findings are turned into pairs of strings so that they compare by their text with the
        // pairs written in the table.
        for (const ledger::Finding& f : ledger::check(store)) found.emplace_back(f.item, f.problem);
        EXPECT_EQ(found, c.findings);
    }
}

TEST(ItemLedgerTest, KnowsEveryItemThatCanBePickedUpAndEveryItemAKeyNames) {
    const auto known = ledger::items();
    // Goes through the whole tag range, both ends included, so battery and wrench must stay the
    // lowest and highest pick-up tags. Numbers in between that belong to no item give null and are
    // passed over.
    for (int tag = pickup_tag::battery; tag <= pickup_tag::wrench; ++tag)
        if (const items::PickUp* pickUp = items::pickUpOf(tag)) {
            SCOPED_TRACE(pickUp->key);
            // The std::string on one side makes this a comparison of characters; two plain
            // pointers would compare addresses, and equal keys stored in different places would
            // not match.
            EXPECT_NE(std::find_if(known.begin(), known.end(), [&](const char* k) { return std::string(k) == pickUp->key; }), known.end());
        }
    // Asserted, since the next loop indexes the table by positions in known and would run past its
    // end if the table were shorter.
    ASSERT_EQ(known.size(), ledger::table().size());
    for (std::size_t i = 0; i < known.size(); ++i) EXPECT_STREQ(known[i], ledger::table()[i].key);
    // Items that are picked up are the ones a new game puts back.
    for (const char* key : known)
        EXPECT_NE(std::find_if(keys::resetKeys.begin(), keys::resetKeys.end(), [&](const char* k) { return std::string(k) == key; }),
                  keys::resetKeys.end())
            << key;
}

TEST(ItemLedgerTest, EveryItemCarriedInEveryFormOfItsFirstStageHolds) {
    for (const ledger::Item& item : ledger::table()) {
        const ledger::Stage& first = item.stages[0];
        // The first form is the picture derived from the stage's key. Further pictures of the same
        // stage are added below, and null entries among them are skipped.
        std::vector<std::string> forms{pictureOfItemKey(first.key)};
        for (const char* more : first.morePictures)
            if (more) forms.emplace_back(more);
        for (const std::string& form : forms) {
            SCOPED_TRACE(form);
            loom::MemorySettingsStore store;
            // The flag has to say the item was picked up. With the flag at 0, a carried item is
            // reported as both lying in its place and carried.
            store.setInt(item.key, 1);
            store.setString("parts0", form);
            // Without the count the entry above would not be read, and the test would no longer
            // check a carried item.
            store.setInt(keys::arrPartsSize, 1);
            // The battery inside the drone is used up with it, as the game leaves it.
            if (form == items::pictures::droneBatteryIn || form == items::pictures::droneReady)
                store.setInt(keys::itemBattery, 1);
            EXPECT_TRUE(ledger::check(store).empty());
        }
    }
}

}  // namespace
