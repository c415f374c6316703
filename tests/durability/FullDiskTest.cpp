// A disk that refuses to save: the game plays on, says so while it lasts, and once writes
// succeed again every step is in the file, the item ledger whole. The walkthrough is played on
// a small file system, and again with each of its writes refused in turn (a few at a time),
// shared out over the test's shards.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "CutHarness.h"
#include "TestVfs.h"
#include "game/BXGame.h"
#include "game/ItemLedger.h"
#include "loom/Director.h"
#include "state/Keys.h"

namespace {

constexpr int shards = 8;
// Writes refused in a row at each place: a step and the retry of the next one.
constexpr std::size_t refusedInARow = 3;

struct Played {
    SavedKeys saved;                              // the file's keys once the game has closed
    std::size_t writes = 0;                       // writes asked of the disk while the script played
    bool noticeCame = false, noticeWent = false;  // the unsaved notice was shown, and hidden again
};

bool showsUnsavedNotice() {
    const loom::Ref<loom::Scene> scene = loom::director().runningScene();
    const loom::Ref<loom::Node> layer = scene ? scene->childByName(gameLayerName) : nullptr;
    const loom::Ref<loom::Node> notice = layer ? layer->childByName(unsavedNoticeName) : nullptr;
    return notice && notice->visible();
}

// The walkthrough from a new game, refusing writes from the first after the launch as
// `refuse` says; writes are accepted again before the game closes.
Played playWalkthrough(TestVfs& vfs, const std::vector<ScriptStep>& steps, const std::function<void()>& refuse = [] {}) {
    const QuietLog quiet;
    shutDownGame();
    vfs.clear();
    vfs.acceptWrites();
    Played played;
    std::ostringstream warnings, out;
    launchGame(storePath(), warnings);
    refuse();
    ScriptDriver driver(out, out);
    for (const ScriptStep& step : steps) {
        if (const std::string failed = driver.execute(step.command); !failed.empty())
            throw std::runtime_error("line " + std::to_string(step.lineNumber) + ": " + failed);
        const bool shown = showsUnsavedNotice();
        played.noticeWent = played.noticeWent || (played.noticeCame && !shown);
        played.noticeCame = played.noticeCame || shown;
    }
    played.writes = vfs.writesAsked();
    vfs.acceptWrites();
    shutDownGame();
    played.saved = savedKeysOf(vfs, vfs.files());
    return played;
}

std::string ledgerProblems(const SavedKeys& keys) {
    loom::MemorySettingsStore store;
    for (const auto& [key, text] : keys) store.setString(key, text);
    std::string problems;
    for (const ledger::Finding& finding : ledger::check(store)) problems += " " + finding.item + " " + finding.problem + ";";
    return problems;
}

TEST(FullDisk, AStoreOnASmallFileSystemKeepsTheEscape) {
    TestVfs& vfs = TestVfs::installAsDefault();
    const std::vector<ScriptStep> steps = walkthroughSteps();
    const Played free = playWalkthrough(vfs, steps);
    // 96 KB for the store file and its log, as on the file system of the attack.
    const Played small = playWalkthrough(vfs, steps, [&] { vfs.setCapacity(std::size_t{96} * 1024); });
    EXPECT_EQ(small.saved.at(keys::k32Clear), "1") << "the escape is not saved";
    EXPECT_TRUE(progressOf(free.saved) == progressOf(small.saved)) << describeDifference(progressOf(free.saved), progressOf(small.saved));
    EXPECT_EQ(small.saved.at(keys::totalSecond), free.saved.at(keys::totalSecond));
    EXPECT_EQ(ledgerProblems(small.saved), "");
}

TEST(FullDisk, TheUnsavedNoticeShowsWhileSavesFailAndGoesWhenTheyWorkAgain) {
    TestVfs& vfs = TestVfs::installAsDefault();
    // Two hundred writes refused from the start of play: some seconds of it.
    const Played played = playWalkthrough(vfs, walkthroughSteps(), [&] { vfs.refuseWrites(0, 200, TestVfs::Refusal::full); });
    EXPECT_TRUE(played.noticeCame);
    EXPECT_TRUE(played.noticeWent);
    EXPECT_EQ(played.saved.at(keys::k32Clear), "1");
}

class WriteRefused : public ::testing::TestWithParam<int> {};

TEST_P(WriteRefused, AtAnyWriteTheGamePlaysOnAndSavesEveryStepOnceWritesWorkAgain) {
    const int shard = GetParam();
    TestVfs& vfs = TestVfs::installAsDefault();
    const std::vector<ScriptStep> steps = walkthroughSteps();
    const Played free = playWalkthrough(vfs, steps);
    const std::size_t writes = free.writes;
    ASSERT_GT(writes, 100u);
    const SavedKeys progress = progressOf(free.saved);

    std::size_t runs = 0, failures = 0;
    std::string reports;
    for (std::size_t k = static_cast<std::size_t>(shard); k < writes; k += shards) {
        const TestVfs::Refusal refusal = k % 2 == 0 ? TestVfs::Refusal::full : TestVfs::Refusal::ioError;
        const Played refused = playWalkthrough(vfs, steps, [&] { vfs.refuseWrites(k, refusedInARow, refusal); });
        ++runs;
        std::string what = progressOf(refused.saved) == progress ? std::string() : describeDifference(progress, progressOf(refused.saved));
        what += ledgerProblems(refused.saved);
        if (what.empty()) continue;
        if (++failures <= 8)
            reports += "\n  writes " + std::to_string(k) + " to " + std::to_string(k + refusedInARow - 1) +
                       (refusal == TestVfs::Refusal::full ? " (full)" : " (I/O error)") + ":" + what;
    }
    shutDownGame();
    std::cout << "shard " << shard << ": " << runs << " runs of " << writes << " writes\n";
    EXPECT_EQ(failures, 0u) << failures << " of " << runs << " runs lost something:" << reports;
}

INSTANTIATE_TEST_SUITE_P(Shards, WriteRefused, ::testing::Range(0, shards));

}  // namespace
