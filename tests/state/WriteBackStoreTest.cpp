/*
 * Drives a WriteBackStore through short scripts of operations and checks when it asks for a
 * write-back and whether it reports progress as saved. A table holds the scripts with their
 * expected end states, and one parameterized test replays each against an in-memory store with a
 * hand-moved clock and a callback that only counts. A write-back stays in flight until the script
 * reports its end, so the order of letters decides the outcome. Separate tests cover passing
 * values through, a store that keeps no progress, and a write-back that ends inside its own
 * callback.
 */
#include "state/WriteBackStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string_view>

namespace {

// A play of the store, one letter an operation:
//   b/e   begin/end a step      w/s/x  set an integer, set a string, erase
//   k     a write-back asked for (the page is hidden)
//   o/f   the write-back in flight ends well / fails
//   t     half a minute passes
struct Play {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::string_view operations;
    // The total over the whole play, while the two flags below describe the store after the last
    // letter.
    std::uint64_t writeBacksStarted;
    bool inFlight;
    bool savesProgressNow;
};

// GoogleTest finds this by the argument's type and prints the name in its messages; without it the
// struct would appear as raw bytes.
void PrintTo(const Play& play, std::ostream* out) { *out << play.name; }

// In "bwebwebwebweo" the first e starts write-back 1, the three later steps only leave one more
// wanted, and o starts number 2, which is still in flight at the end. In "bwefttbe" the failure is
// followed by a full minute, so the empty step starts number 2, yet progress counts as unsaved
// until a write-back ends well. In "ttbweobe" the minute passes before the write-back starts, so
// the last empty step finds no time elapsed and starts none.
constexpr Play plays[]{
    {.name = "AStepThatWritesStartsOneWriteBack", .operations = "bwe", .writeBacksStarted = 1, .inFlight = true, .savesProgressNow = true},
    {.name = "AStepThatWritesNothingStartsNone", .operations = "be", .writeBacksStarted = 0, .inFlight = false, .savesProgressNow = true},
    {.name = "EveryKindOfWriteCounts", .operations = "bseobxe", .writeBacksStarted = 2, .inFlight = true, .savesProgressNow = true},
    {.name = "ANestedStepWritesBackOnlyAtTheOutermostEnd", .operations = "bbwebwe", .writeBacksStarted = 0, .inFlight = false, .savesProgressNow = true},
    {.name = "AWriteOutsideAnyStepWritesBackAtOnce", .operations = "w", .writeBacksStarted = 1, .inFlight = true, .savesProgressNow = true},
    {.name = "StepsDuringAWriteBackMakeOneMoreAfterItNotAQueue", .operations = "bwebwebwebweo", .writeBacksStarted = 2, .inFlight = true, .savesProgressNow = true},
    {.name = "NothingAskedDuringAWriteBackMeansNoneAfterIt", .operations = "bweo", .writeBacksStarted = 1, .inFlight = false, .savesProgressNow = true},
    {.name = "TheOneMoreEndsAndNoneFollows", .operations = "bwebweoo", .writeBacksStarted = 2, .inFlight = false, .savesProgressNow = true},
    {.name = "AFailedWriteBackIsAFailedSave", .operations = "bwef", .writeBacksStarted = 1, .inFlight = false, .savesProgressNow = false},
    {.name = "ASaveWorksAgainOnceAWriteBackSucceeds", .operations = "bwefbweo", .writeBacksStarted = 2, .inFlight = false, .savesProgressNow = true},
    {.name = "AFailedSaveLastsWhileTheNextWriteBackIsInFlight", .operations = "bwefbwe", .writeBacksStarted = 2, .inFlight = true, .savesProgressNow = false},
    {.name = "AFailedOneMoreAfterAGoodOneIsAFailedSave", .operations = "bwebweof", .writeBacksStarted = 2, .inFlight = false, .savesProgressNow = false},
    {.name = "AnEndWithNothingInFlightIsIgnored", .operations = "ofo", .writeBacksStarted = 0, .inFlight = false, .savesProgressNow = true},
    {.name = "AHiddenPageAsksForAWriteBackWithoutAStep", .operations = "k", .writeBacksStarted = 1, .inFlight = true, .savesProgressNow = true},
    {.name = "AHiddenPageDuringAWriteBackMakesOneMoreAfterIt", .operations = "bwekkko", .writeBacksStarted = 2, .inFlight = true, .savesProgressNow = true},
    {.name = "StepsThatWriteNothingWriteBackOnceAMinuteHasPassed", .operations = "bwefttbe", .writeBacksStarted = 2, .inFlight = true, .savesProgressNow = false},
    {.name = "StepsThatWriteNothingWaitForTheMinuteToPass", .operations = "bweftbe", .writeBacksStarted = 1, .inFlight = false, .savesProgressNow = false},
    {.name = "TheMinuteCountsFromTheLastWriteBackStarted", .operations = "ttbweobe", .writeBacksStarted = 1, .inFlight = false, .savesProgressNow = true},
    {.name = "TheMinuteDoesNotStartASecondWhileOneIsInFlight", .operations = "bwettttbe", .writeBacksStarted = 1, .inFlight = true, .savesProgressNow = true},
};

class WriteBackStorePlay : public ::testing::TestWithParam<Play> {};

TEST_P(WriteBackStorePlay, EndsAsExpected) {
    const Play& play = GetParam();
    // The clock and the counter are declared before the store because its callbacks hold
    // references to them. Time moves only on a t, so a play does not depend on how fast it runs.
    double now = 0;
    std::uint64_t asked = 0;
    WriteBackStore store(std::make_unique<loom::MemorySettingsStore>(),
                         {.startWriteBack = [&asked] { ++asked; }, .seconds = [&now] { return now; }});
    for (const char operation : play.operations) {
        switch (operation) {
            case 'b': store.beginStep(); break;
            case 'e': store.endStep(); break;
            case 'w': store.setInt("touchCnt", 1); break;
            case 's': store.setString("newRoom", "03_00.jpg"); break;
            case 'x': store.erase("touchCnt"); break;
            // Asks directly, with no step or write. While one is in flight, repeated requests
            // merge: "bwekkko" ends with two started, not four.
            case 'k': store.writeBack(); break;
            case 'o': store.writeBackFinished(true); break;
            case 'f': store.writeBackFinished(false); break;
            // Two of these add up to exactly the limit, and the plays expect that to be enough;
            // one alone is not.
            case 't': now += WriteBackStore::maxSecondsBetweenWriteBacks / 2; break;
            // A mistyped letter ends the test here, so a play cannot pass with an operation
            // skipped.
            default: FAIL() << "no operation '" << operation << "'";
        }
    }
    // The callback's own count and the store's counter must agree, so a start that is counted but
    // not asked for, or the reverse, shows up.
    EXPECT_EQ(asked, play.writeBacksStarted);
    EXPECT_EQ(store.writeBacksStarted(), play.writeBacksStarted);
    EXPECT_EQ(store.writeBackInFlight(), play.inFlight);
    EXPECT_EQ(store.savesProgressNow(), play.savesProgressNow);
}

// Replaces the default numeric suffixes, so a failing play is reported by what it claims.
INSTANTIATE_TEST_SUITE_P(Plays, WriteBackStorePlay, ::testing::ValuesIn(plays),
                         [](const ::testing::TestParamInfo<Play>& info) { return std::string(info.param.name); });

TEST(WriteBackStoreTest, ReadsAndWritesGoThroughToTheFilesAndTheirStepsToo) {
    auto files = std::make_unique<loom::MemorySettingsStore>();
    // Taken before the move. The object stays where it is and the store owns it afterwards, so the
    // reference is valid as long as the store lives.
    loom::MemorySettingsStore& inner = *files;
    WriteBackStore store(std::move(files), {.startWriteBack = [] {}, .seconds = [] { return 0.0; }});
    {
        loom::StoreStep step(store);
        store.setInt("touchCnt", 3);
        store.setString("newRoom", "03_00.jpg");
        // Read while the step is still open: a write is visible at once, not only after the step
        // ends.
        EXPECT_EQ(store.getInt("touchCnt"), 3);
    }
    store.erase("touchCnt");
    // An erased number reads as 0. Looking through inner shows that the erase reached the wrapped
    // store and was not merely hidden by the outer one.
    EXPECT_EQ(inner.getInt("touchCnt"), 0);
    EXPECT_EQ(inner.getString("newRoom"), "03_00.jpg");
    EXPECT_EQ(store.getString("newRoom"), "03_00.jpg");
}

TEST(WriteBackStoreTest, AStoreThatKeepsNoProgressSavesNoneWhateverItsWriteBacks) {
    // The false makes the inner store report that it keeps no progress. Even a write-back that
    // ends well must not turn that into a saved state.
    WriteBackStore store(std::make_unique<loom::MemorySettingsStore>(false), {.startWriteBack = [] {}, .seconds = [] { return 0.0; }});
    store.setInt("touchCnt", 1);
    store.writeBackFinished(true);
    EXPECT_FALSE(store.keepsProgress());
    EXPECT_FALSE(store.savesProgressNow());
}

TEST(WriteBackStoreTest, AWriteBackThatEndsAtOnceLetsTheNextStart) {
    WriteBackStore* self = nullptr;
    std::uint64_t asked = 0;
    WriteBackStore store(std::make_unique<loom::MemorySettingsStore>(), {.startWriteBack =
                                                                             [&] {
                                                                                 ++asked;
                                                                                 // Runs inside the setInt that started the
                                                                                 // write-back. If the store marked itself in flight
                                                                                 // only after this call, the mark would stay set and
                                                                                 // the second write would start nothing.
                                                                                 self->writeBackFinished(true);
                                                                             },
                                                                         .seconds = [] { return 0.0; }});
    // Has to come before the first write, since the callback goes through this pointer.
    self = &store;
    store.setInt("touchCnt", 1);
    store.setInt("touchCnt", 2);
    EXPECT_EQ(asked, 2U);
    EXPECT_FALSE(store.writeBackInFlight());
}

}  // namespace
