// The store a run plays on tells a move's progress from what it wrote exactly as the states'
// identities tell them apart, and the identity of a state reached is made without its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "StateAbstraction.h"
#include "WatchingStore.h"
#include "state/Keys.h"

namespace {

// A move played on a store that starts from the given keys, and whether it should count as
// progress, that is, leave a state of another identity.
struct Case {
    const char* name;
    StoreSnapshot start;
    std::function<void(loom::SettingsStore&)> move;
    bool progresses;
};

// The count of 2 makes parts0 and parts1 the items carried; the item cases below start from here.
const StoreSnapshot carrying{{keys::arrPartsSize, 2}, {"parts0", "p_knife.png"}, {"parts1", "p_tape.png"}, {"00tapeCut", 1}};

// The cases pin down what identity ignores: a 0 against a missing key, a number against its text,
// the player's place, the order of items and entries past the count. Using up the knife moves the
// tape into parts0 and sets the count to 1, so the tape left behind in parts1 no longer counts.
const std::vector<Case> cases = {
    {"a flag set", {}, [](loom::SettingsStore& s) { s.setInt("01pictureUnlock", 1); }, true},
    {"a flag written as 0 where there was none", {}, [](loom::SettingsStore& s) { s.setInt("01pictureUnlock", 0); }, false},
    {"a flag of 0 written as the text \"0\"", {{"01pictureUnlock", 0}}, [](loom::SettingsStore& s) { s.setString("01pictureUnlock", "0"); }, false},
    {"a number written again as its text", {{"01pictureUnlock", 5}}, [](loom::SettingsStore& s) { s.setString("01pictureUnlock", "5"); }, false},
    {"a flag erased", {{"01pictureUnlock", 1}}, [](loom::SettingsStore& s) { s.erase("01pictureUnlock"); }, true},
    {"only where the player stands", {}, [](loom::SettingsStore& s) { s.setString(keys::newRoom, "03_00.jpg"); s.setInt(keys::lastTag, 2042); }, false},
    {"the items carried in another order", carrying, [](loom::SettingsStore& s) { s.setString("parts0", "p_tape.png"); s.setString("parts1", "p_knife.png"); }, false},
    {"an item picked up", carrying, [](loom::SettingsStore& s) { s.setString("parts2", "p_wrench.png"); s.setInt(keys::arrPartsSize, 3); }, true},
    {"an item used up", carrying, [](loom::SettingsStore& s) { s.setString("parts0", "p_tape.png"); s.setInt(keys::arrPartsSize, 1); }, true},
    {"an entry written past the count", carrying, [](loom::SettingsStore& s) { s.setString("parts5", "p_wrench.png"); }, false},
};

// Each expectation is checked two ways: by comparing the identities of the full keys before and
// after, and by the store's own answer, drawn from what the move wrote. The two must agree with
// the table and so with each other.
TEST(StateIdentity, AMoveProgressesExactlyWhenItLeavesAStateOfAnotherIdentity) {
    prove::KeyNumbers keyNumbers;
    prove::ValueNumbers valueNumbers;
    prove::KeySets keySets;
    prove::KeyIndex index(keyNumbers);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const prove::Flat start(c.start, keyNumbers, valueNumbers, keySets);
        // A new watch for each case, so that written holds the keys of this move alone.
        prove::WatchingStore::Watch watch;
        prove::WatchingStore store(start, index, watch);
        c.move(store);
        const StoreSnapshot after = prove::readAll(store);
        EXPECT_EQ(prove::progressId(after) != prove::progressId(c.start), c.progresses);
        EXPECT_EQ(store.progressedFrom(start), c.progresses);

        // The overlay of what was written gives the identity of the keys it leaves.
        prove::Overlay over;
        // Values are read from the store after the move, so a key written more than once would
        // give its last value.
        for (const int key : watch.written) over.emplace_back(index.name(key), store.at(key));
        // The written keys come as numbers, whose order needn't be that of their names, so the
        // overlay is put in name order before use.
        std::sort(over.begin(), over.end());
        EXPECT_EQ(prove::progressId(c.start, over), prove::progressId(after));
        // Stricter than the identity: the keys themselves must match, including those identity
        // ignores, such as the 2042 written to lastTag.
        EXPECT_EQ(prove::laidOver(c.start, over), after);
    }
}

TEST(StateIdentity, AKeyNamedFromABufferUsedAgainIsFoundByItsName) {
    // The index finds a name by its address first: a buffer that held another name there
    // must not give that name's number.
    prove::KeyNumbers keyNumbers;
    prove::KeyIndex index(keyNumbers);
    std::string name = "parts1";
    const int first = index.of(name);
    // Changes the text in place: same address, same length, another name.
    name[5] = '2';
    const int second = index.of(name);
    EXPECT_NE(first, second);
    EXPECT_EQ(index.name(second), "parts2");
    // A separate string with the first text gets the first number again, so the number follows the
    // characters and not the address.
    EXPECT_EQ(index.of(std::string("parts1")), first);
}

// Checks that reads lists the keys whose starting value the run looked at, and that selectionRead
// turns true only once the selected item is read.
TEST(StateIdentity, TheStoreRemembersWhatWasReadBeforeItWasWritten) {
    prove::KeyNumbers keyNumbers;
    prove::ValueNumbers valueNumbers;
    prove::KeySets keySets;
    prove::KeyIndex index(keyNumbers);
    const prove::Flat start({{"01pictureUnlock", 1}, {keys::selectedParts, "p_knife.png"}}, keyNumbers, valueNumbers, keySets);
    prove::WatchingStore::Watch watch;
    prove::WatchingStore store(start, index, watch);
    EXPECT_EQ(store.getInt("01pictureUnlock"), 1);
    store.setInt("00tapeCut", 1);
    EXPECT_EQ(store.getInt("00tapeCut"), 1);  // written first: not a read of the state
    // A second read of the same key; the list expected at the end still names it once.
    EXPECT_EQ(store.getInt("01pictureUnlock"), 1);
    EXPECT_FALSE(watch.selectionRead);
    EXPECT_EQ(store.getString(keys::selectedParts), "p_knife.png");
    EXPECT_TRUE(watch.selectionRead);
    std::vector<std::string> read;
    read.reserve(watch.reads.size());
    for (const int key : watch.reads) read.push_back(index.name(key));
    // The names come in the order of first reading, and 00tapeCut is absent because its value came
    // from the run itself.
    EXPECT_EQ(read, (std::vector<std::string>{"01pictureUnlock", keys::selectedParts}));
}

}  // namespace
