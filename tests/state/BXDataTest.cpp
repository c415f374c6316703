// BXData, the store helpers and the item names, on a real store file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "TempFolder.h"
#include "loom/Director.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"
#include "state/SqliteStore.h"
#include "state/StoreHelpers.h"

namespace {

using Parts = std::vector<std::string>;

// Puts a SQLite store in a fresh folder behind the global director before each test. The accessors
// below are made anew for every call on whatever store the director then holds, so a value written
// through one and read through another has passed through the store.
class BXDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::director().setSettings(std::make_unique<SqliteSettingsStore>(folder / "settings.sqlite3"));
        loom::director().device().language = loom::Language::english;
    }
    void TearDown() override {
        // Closes the file before its folder goes.
        loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>());
        // The language belongs to the global device, so a test that changes it would otherwise
        // colour the tests that run after it.
        loom::director().device().language = loom::Language::english;
    }
    // Static, as are the accessors below, so that the lambdas in the case tables can call them
    // without capturing the fixture.
    static loom::SettingsStore& store() { return loom::director().settings(); }
    static BXData data() { return BXData(store()); }
    // The helpers a scene made on the store under test carries.
    static StoreHelpers helpers() { return StoreHelpers(data()); }
    // Walks the stored keys because a plain read cannot settle the question: a missing flag and a
    // stored 0 look alike to Yes. The visitor cannot stop the walk, so found is carried along once
    // it is true.
    static bool present(const std::string& key) {
        bool found = false;
        store().forEach([&](const std::string& k, const loom::StoredValue&) { found = found || k == key; });
        return found;
    }

    TempFolder folder;
};

TEST_F(BXDataTest, YesReadsAnyNonZeroNumberAndNoIsItsOpposite) {
    struct Case {
        const char* name;
        // A plain function pointer, which a lambda converts to only if it captures nothing.
        void (*write)();
        // Text counts by the number it reads as: "2" is yes, while "0", "yes" and the empty text
        // are no.
        bool yes;
    };
    // A stage value such as the cup's 2 is set; so is a flag a damaged save holds as -1.
    constexpr Case cases[]{
        {"absent", [] {}, false},
        {"zero", [] { helpers().setIt("flag", 0); }, false},
        {"one", [] { helpers().setIt("flag", 1); }, true},
        {"two", [] { helpers().setIt("flag", 2); }, true},
        {"minusOne", [] { helpers().setIt("flag", -1); }, true},
        {"textOne", [] { helpers().setStr("flag", "1"); }, true},
        {"textTwo", [] { helpers().setStr("flag", "2"); }, true},
        {"textZero", [] { helpers().setStr("flag", "0"); }, false},
        {"words", [] { helpers().setStr("flag", "yes"); }, false},
        {"emptyText", [] { helpers().setStr("flag", ""); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote; the absent case depends on it.
        store().erase("flag");
        c.write();
        // Yes and No each take a C string and a std::string, and both forms have to agree.
        EXPECT_EQ(helpers().Yes("flag"), c.yes);
        EXPECT_EQ(helpers().Yes(std::string("flag")), c.yes);
        EXPECT_EQ(helpers().No("flag"), !c.yes);
        EXPECT_EQ(helpers().No(std::string("flag")), !c.yes);
    }
}

// Values cross in both directions, from the helpers to BXData and back, with keys passed as C
// strings and as std::string.
TEST_F(BXDataTest, HelpersAndAccessorShareTheStore) {
    helpers().setStr(std::string(keys::newRoom), "r00.jpg");
    helpers().setIt(keys::touchCnt, 4);
    EXPECT_EQ(data().strKey(keys::newRoom), "r00.jpg");
    EXPECT_EQ(helpers().itKey(std::string(keys::touchCnt)), 4);
    data().setStr(keys::pastRoom, "r01.jpg");
    EXPECT_EQ(helpers().strKey(keys::pastRoom), "r01.jpg");
    // A null key names nothing.
    data().setIt(nullptr, 5);
    // The write under a null key has to leave no trace, so the read gives 0 and not the 5.
    EXPECT_EQ(data().itKey(nullptr), 0);
    EXPECT_EQ(data().strKey(nullptr), "");
}

// For a replacement the index only picks the text to look for, and every entry equal to it
// changes. In replaceDuplicates index 2 holds p_memo1.png, so entry 0, with the same text, becomes
// p_memo2.png too, while a removal takes out just the one entry.
TEST_F(BXDataTest, InventoryOperations) {
    struct Case {
        const char* name;
        Parts before;
        void (*act)();
        Parts after;
    };
    // clang-format off: a table laid out by hand
    const Case cases[]{
        {"add", {"p_knife.png"}, [] { data().addPartsToPartsArray("p_pot.png"); }, {"p_knife.png", "p_pot.png"}},
        {"addToEmpty", {}, [] { data().addPartsToPartsArray("p_knife.png"); }, {"p_knife.png"}},
        {"removeMiddle", {"p_a.png", "p_b.png", "p_c.png"}, [] { data().removePartsAtIndex(1); }, {"p_a.png", "p_c.png"}},
        {"removeLast", {"p_a.png", "p_b.png"}, [] { data().removePartsAtIndex(1); }, {"p_a.png"}},
        {"replaceOne", {"p_a.png", "p_drone.png"}, [] { data().replacePartsAtIndex(1, "p_drone2.png"); },
         {"p_a.png", "p_drone2.png"}},
        {"replaceDuplicates", {"p_memo1.png", "p_b.png", "p_memo1.png"},
         [] { data().replacePartsAtIndex(2, "p_memo2.png"); }, {"p_memo2.png", "p_b.png", "p_memo2.png"}},
        // Only byte-equal entries are replaced: not a prefix, not another case.
        {"replaceExactOnly", {"p_pot.png", "p_pot2.png", "P_pot.png"}, [] { data().replacePartsAtIndex(0, "p_pot3.png"); },
         {"p_pot3.png", "p_pot2.png", "P_pot.png"}},
        {"removeAll", {"p_a.png", "p_b.png"}, [] { data().removeAllArray(); }, {}},
        // Indexes outside the array do nothing.
        {"removeNegative", {"p_a.png"}, [] { data().removePartsAtIndex(-1); }, {"p_a.png"}},
        {"removePastEnd", {"p_a.png"}, [] { data().removePartsAtIndex(1); }, {"p_a.png"}},
        {"removeFromEmpty", {}, [] { data().removePartsAtIndex(0); }, {}},
        {"replacePastEnd", {"p_a.png"}, [] { data().replacePartsAtIndex(3, "p_b.png"); }, {"p_a.png"}},
        {"replaceNegative", {"p_a.png"}, [] { data().replacePartsAtIndex(-2, "p_b.png"); }, {"p_a.png"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving also sets the count, so entries left by a longer earlier case are not seen by
        // this one.
        data().savePartsArray(c.before);
        c.act();
        EXPECT_EQ(data().getPartsArray(), c.after);
        EXPECT_EQ(data().getPartsArrayCount(), static_cast<int>(c.after.size()));
        // The size is checked a third time under its raw key, since that stored number decides how
        // much of the array is read next time.
        EXPECT_EQ(helpers().itKey(keys::arrPartsSize), static_cast<int>(c.after.size()));
    }
}

// Entries are stored as parts0, parts1 and so on beside a separate count. A save writes the
// entries it has and the count but erases nothing beyond them, so code that reads the entry keys
// directly can meet old items.
TEST_F(BXDataTest, ShorterSaveLeavesStaleEntriesUnread) {
    data().savePartsArray({"p_a.png", "p_b.png", "p_c.png"});
    data().savePartsArray({"p_x.png"});
    EXPECT_EQ(data().getPartsArray(), Parts{"p_x.png"});
    // The second save wrote parts0 and a count of 1; parts2 is still the first save's.
    EXPECT_EQ(helpers().strKey("parts2"), "p_c.png");
    // Emptying the array changes the count and leaves the entry texts where they are.
    data().removeAllArray();
    EXPECT_EQ(data().getPartsArray(), Parts{});
    EXPECT_EQ(helpers().strKey("parts0"), "p_x.png");
}

TEST_F(BXDataTest, DamagedCountReadsOnlyEntriesThatExist) {
    // Creates parts0 and parts1. A count of 5 then has to yield two entries, as parts2 and the
    // keys after it do not exist.
    data().savePartsArray({"p_a.png", "p_b.png"});
    struct Case {
        int count;
        Parts expected;
    };
    // clang-format off: a table laid out by hand
    const Case cases[]{
        {-1, {}}, {-2000000000, {}}, {0, {}}, {1, {"p_a.png"}}, {5, {"p_a.png", "p_b.png"}},
        {2147483647, {"p_a.png", "p_b.png"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Writes the count behind the array's back, as a damaged save would hold it.
        helpers().setIt(keys::arrPartsSize, c.count);
        EXPECT_EQ(data().getPartsArray(), c.expected) << c.count;
    }
    // Even when every key exists, a huge count reads no more than the cap.
    for (int i = 0; i < BXData::maxPartsEntries + 10; ++i) helpers().setStr(keys::partsKey(i), "p_x.png");
    // Ten more entries exist than the cap admits, so it is the cap that ends the reading here and
    // not a missing key.
    helpers().setIt(keys::arrPartsSize, 1000000);
    EXPECT_EQ(data().getPartsArrayCount(), BXData::maxPartsEntries);
    // Adding then saves a sane array.
    helpers().setIt(keys::arrPartsSize, -5);
    // The count of -5 is taken as an empty array: the new item goes to parts0 over the old text
    // and the count becomes 1, although many old entries still exist.
    data().addPartsToPartsArray("p_knife.png");
    EXPECT_EQ(data().getPartsArray(), Parts{"p_knife.png"});
}

TEST_F(BXDataTest, CalculatePlayTimeFormatsByLanguage) {
    using loom::Language;
    // A larger unit appears once it is reached, and the smaller ones then stay even at zero: 3600
    // gives 1h 0min 0s. 90061 is 86400 + 3600 + 60 + 1, so one of each, with two spaces after the
    // days. A language other than Japanese gets the English units.
    struct Case {
        int seconds;
        Language language;
        const char* expected;
    };
    constexpr Case cases[]{
        {0, Language::english, "0s"},
        {59, Language::english, "59s"},
        {60, Language::english, "1min 0s"},
        {3599, Language::english, "59min 59s"},
        {3600, Language::english, "1h 0min 0s"},
        {3725, Language::english, "1h 2min 5s"},
        {86399, Language::english, "23h 59min 59s"},
        {86400, Language::english, "1d  0h 0min 0s"},
        {90061, Language::english, "1d  1h 1min 1s"},
        {59, Language::other, "59s"},
        {3725, Language::other, "1h 2min 5s"},
        {59, Language::japanese, "59秒"},
        {60, Language::japanese, "1分 0秒"},
        {3600, Language::japanese, "1時間 0分 0秒"},
        {3725, Language::japanese, "1時間 2分 5秒"},
        {86400, Language::japanese, "1日  0時間 0分 0秒"},
        {90061, Language::japanese, "1日  1時間 1分 1秒"},
        // A damaged negative count is no play yet.
        {-5, Language::english, "0s"},
    };
    for (const auto& c : cases) {
        // Set before the call, because the language is taken from the device when the text is
        // made.
        loom::director().device().language = c.language;
        helpers().setIt(keys::totalSecond, c.seconds);
        EXPECT_EQ(data().CalculatePlayTime(), c.expected) << c.seconds;
        // The call also stores its text under the playtime key, besides returning it.
        EXPECT_EQ(helpers().strKey(keys::playtime), c.expected) << c.seconds;
    }
    // With no count stored the result is the same as for 0.
    store().erase(keys::totalSecond);
    EXPECT_EQ(data().CalculatePlayTime(), "0s");
}

TEST_F(BXDataTest, ResetDataDeletesExactlyTheProgressKeys) {
    // Typed out here on purpose, independently of the catalogue constants.
    const std::vector<std::string> resetList{
        "showingParts", "selectedParts", "touchCnt", "lastTag", "pastRoom", "newRoom", "helpWatch", "continuePlay",
        "totalSecond", "playtime", "isModalPartsShow", "NoTouch", "LastRroomID", "LastDirID", "00tapeCut",
        "01lightOn", "01Open", "01pictureUnlock", "10LOpen", "10ROpen", "11StoveOn", "13doorLOpen", "d13BulbOpen",
        "d13PotWaterFilled", "13PotWaterBoiled", "13cocoaSet", "13doorRLOpen", "13doorRROpen", "13rangeOn",
        "13dish1Set", "13dish2Set", "13dish1Wash", "13dish2Wash", "31ChainUnlock", "31LUnlock", "31RUnlock",
        "31Flowered", "31FlowerPotWaterFilled", "d32P0", "d32P1", "d32P2", "d32P3", "32PartsCorrect", "32Clear",
        "50doorUnlock", "51btnSet", "51drwrUnlock", "51droneFly", "61SideUnlock", "61LUnlock", "61LBoxUnlock",
        "61LDUnlock", "61RUnlock", "61RDUnlock", "_battery", "_keyBed", "_dish1", "_dish2", "_keyBox", "_knife",
        "_memo1", "_parts1", "_parts2", "_parts3", "_parts4", "_pot", "_water", "_wrench", "_cocoaCan",
        "_keyStairs", "_drone", "_lithiumBattery", "memo2Burn"};
    // Left out of the reset: the two share texts and four item flags.
    const std::vector<std::string> survivors{"tweetTextNomal", "tweetTitleImg", "_memo3", "_pot2", "_pot3", "_water2"};
    // Record the order of deletions on the way to the real store.
    struct Recorder : loom::SettingsStore {
        // A reference and not an owner, so the store behind it has to outlive the recorder.
        loom::SettingsStore& inner;
        std::vector<std::string> erased;
        explicit Recorder(loom::SettingsStore& inner) : inner(inner) {}
        int getInt(std::string_view key) override { return inner.getInt(key); }
        std::string getString(std::string_view key) override { return inner.getString(key); }
        void setInt(std::string_view key, int value) override { inner.setInt(key, value); }
        void setString(std::string_view key, std::string_view value) override { inner.setString(key, value); }
        void erase(std::string_view key) override {
            // Noted before it is passed on, so the list keeps the order of the calls, repeats
            // included.
            erased.emplace_back(key);
            inner.erase(key);
        }
        void flush() override { inner.flush(); }
        void forEach(const std::function<void(const std::string&, const loom::StoredValue&)>& visit) override {
            inner.forEach(visit);
        }
    };
    // A store of its own beside the fixture's, local to this test.
    SqliteSettingsStore file(folder / "reset.sqlite3");
    for (const auto& key : resetList) file.setInt(key, 1);
    for (const auto& key : survivors) file.setInt(key, 1);
    auto recorder = std::make_unique<Recorder>(file);
    // Taken before the move below: the director then owns the recorder, but the object stays at
    // the same address.
    Recorder& seen = *recorder;
    // From here on data(), helpers() and present() go through the recorder.
    loom::director().setSettings(std::move(recorder));
    // Two items, so that the reset has a count to bring to 0 and entry texts to leave behind.
    data().addPartsToPartsArray("p_knife.png");
    data().addPartsToPartsArray("p_pot.png");
    // Empties the sound history, so that what is compared below comes from the reset alone.
    loom::director().sound().takeHistory();

    data().resetData();

    // Compares the whole sequence: a missing, extra, repeated or reordered deletion fails.
    EXPECT_EQ(seen.erased, resetList);
    for (const auto& key : resetList) EXPECT_FALSE(present(key)) << key;
    for (const auto& key : survivors) EXPECT_TRUE(helpers().Yes(key)) << key;
    // The count is written as 0 and not erased, so its key has to be there still.
    EXPECT_TRUE(present(keys::arrPartsSize));
    EXPECT_EQ(helpers().itKey(keys::arrPartsSize), 0);
    EXPECT_EQ(data().getPartsArray(), Parts{});
    EXPECT_EQ(helpers().strKey("parts1"), "p_pot.png");
    EXPECT_EQ(loom::director().sound().history(), std::vector<std::string>{"stopall"});
    // Has to come before the end of the test body. The local file is destroyed there, ahead of
    // TearDown, and the director would be left with a recorder that refers to a dead store. After
    // this line seen no longer refers to anything.
    loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>());
}

TEST(ResetKeys, MatchTheNamedKeys) {
    // Every name used once, and the event-item flags, share texts and parts keys never.
    std::vector<std::string> names(keys::resetKeys.begin(), keys::resetKeys.end());
    // Sorts a copy held as strings, so comparison is by text and not by address. Sorting brings
    // duplicates side by side for adjacent_find and is what binary_search requires.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const char* kept : {keys::itemMemo3, keys::itemPot2, keys::itemPot3, keys::itemWater2, keys::tweetTextNomal,
                             keys::tweetTitleImg, keys::arrPartsSize})
        EXPECT_FALSE(std::binary_search(names.begin(), names.end(), kept)) << kept;
}

// The key is the entry without its first character and its last four: p_knife.png gives _knife and
// px.png gives x. With p.png nothing is left in between, and a shorter text such as a.pn also
// gives an empty key.
TEST(ItemNames, KeyAndPictureOfAnEntry) {
    struct Case {
        const char* entry;
        const char* key;
    };
    // clang-format off: a table laid out by hand
    constexpr Case cases[]{
        {"p_knife.png", "_knife"}, {"p_memo2.png", "_memo2"}, {"p_lithiumBattery.png", "_lithiumBattery"},
        {"px.png", "x"},           {"p.png", ""},             {"a.pn", ""},
        {"", ""},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(itemKeyOfPicture(c.entry), c.key) << c.entry;
    // The way back puts p before the key and .png after it.
    EXPECT_EQ(pictureOfItemKey("_knife"), "p_knife.png");
    EXPECT_EQ(itemKeyOfPicture(pictureOfItemKey(keys::itemLithiumBattery)), keys::itemLithiumBattery);
    EXPECT_EQ(keys::partsKey(0), "parts0");
    // Entry numbers start at 0 and are written without padding.
    EXPECT_EQ(keys::partsKey(12), "parts12");
}

}  // namespace
