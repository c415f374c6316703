// A kill at any write of the store: the walkthrough is played once with every change to the
// store's files logged, and the game is relaunched from every state a kill could leave. The
// snapshots are shared out over the test's shards (one ctest entry each).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CutHarness.h"
#include "TestVfs.h"

namespace {

constexpr int shards = 8;
constexpr std::size_t reportedFailures = 12;

class CutAtEveryWrite : public ::testing::TestWithParam<int> {};

TEST_P(CutAtEveryWrite, RelaunchesWithEveryItemInOnePlaceAndTheGameStillEnds) {
    const int shard = GetParam();
    TestVfs& vfs = TestVfs::installAsDefault();
    const RecordedWalk walk = recordWalkthrough(vfs);
    ASSERT_GT(walk.changes, 0u);
    const std::vector<TestVfs::Change>& log = vfs.log();

    SnapshotCursor cursor(vfs);
    std::map<std::size_t, std::string> finished;  // resume step → "" or what went wrong
    std::size_t snapshots = 0, failures = 0;
    std::vector<std::string> reports;
    std::map<std::string, int> kinds;  // each distinct failure, counted
    auto fail = [&](std::size_t k, const std::string& what) {
        ++failures;
        ++kinds[what.substr(0, what.find(';'))];
        if (reports.size() >= reportedFailures) return;
        const ScriptStep& step = walk.steps[std::min(walk.stepOfChange(k), walk.steps.size() - 1)];
        reports.push_back("kill before change " + std::to_string(k) + " of " + std::to_string(log.size()) +
                          " (script line " + std::to_string(step.lineNumber) + " \"" + step.text + "\", stage " +
                          std::to_string(step.stage) + "): " + what);
    };

    for (std::size_t k = 0; k <= log.size(); ++k) {
        // After a sync the bytes are those before it: the same snapshot as the one before.
        if (k > 0 && log[k - 1].kind == TestVfs::Change::Kind::sync) continue;
        if (static_cast<int>(k % shards) != shard) continue;
        ++snapshots;
        const Relaunch relaunch = relaunchFrom(vfs, cursor.at(k));
        for (const std::string& problem : relaunch.problems) fail(k, problem);
        if (relaunch.leftForTheEnding) continue;
        const auto line = walk.resumeLine(relaunch.resumed, relaunch.howTo);
        if (!line) {
            const std::size_t playing = std::min(walk.stepOfChange(k), walk.steps.size() - 1);
            fail(k, "the saved state is none the player stood in between two steps; against the state before the line:" +
                        describeDifference(walk.before[playing].progress, progressOf(relaunch.resumed)));
            continue;
        }
        auto [done, fresh] = finished.try_emplace(*line);
        if (fresh) done->second = finishFrom(walk, *line);
        if (!done->second.empty()) fail(k, done->second);
    }
    shutDownGame();

    RecordProperty("snapshots", static_cast<int>(snapshots));
    RecordProperty("finishingRuns", static_cast<int>(finished.size()));
    std::cout << "shard " << shard << ": " << snapshots << " snapshots of " << log.size() + 1 << " boundaries, "
              << finished.size() << " finishing runs\n";
    std::string text;
    for (const std::string& report : reports) text += "\n  " + report;
    text += "\nby kind:";
    for (const auto& [what, count] : kinds) text += "\n  " + std::to_string(count) + " × " + what;
    EXPECT_EQ(failures, 0u) << failures << " of " << snapshots << " snapshots failed; the first:" << text;
}

INSTANTIATE_TEST_SUITE_P(Shards, CutAtEveryWrite, ::testing::Range(0, shards));

}  // namespace
