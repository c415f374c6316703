// A power cut at any moment of play: only what a sync made durable survives (or, in the
// torn case, everything written, its last sector half). After every script step the disk as
// the cut would leave it is opened beside the running game: the file is sound, the ledger
// holds, and the state is one the game had saved at the end of a step, at most 60 s of play
// before the cut.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CutHarness.h"
#include "TestVfs.h"
#include "game/ItemLedger.h"
#include "loom/Director.h"
#include "loom/Settings.h"
#include "state/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

constexpr double frameSeconds = ScriptDriver::frameSeconds;
constexpr double boundSeconds = 60;

// A state the game had saved when a step ended (a frame, a touch phase), and the play time then.
struct Saved {
    double playSeconds;
    SavedKeys keys;
};

class PowerCutTest : public ::testing::TestWithParam<TestVfs::Cut> {
protected:
    void SetUp() override {
        shutDownGame();
        vfs.clear();
        fs::create_directories(checkPath().parent_path());
        std::ostringstream warnings;
        launchGame(storePath(), warnings);
        ASSERT_EQ(warnings.str(), "");
        history.push_back({0, {}});  // before the first write: no store at all
        noteStep();
    }
    void TearDown() override {
        shutDownGame();
        vfs.clear();
    }

    static fs::path checkPath() { return storePath().parent_path() / "cut" / "settings.sqlite3"; }

    void noteStep() {
        SavedKeys keys = savedKeys(loom::director().settings());
        if (history.back().keys != keys) history.push_back({playSeconds, std::move(keys)});
    }
    void frames(std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) {
            loom::director().drawFrame(frameSeconds);
            playSeconds += frameSeconds;
            noteStep();
        }
    }
    // As the driver plays a command, noting the state after every step the store saves: each
    // touch phase, each frame.
    void play(const ScriptStep& step) {
        loom::Director& director = loom::director();
        const loom::Vec2 point = step.command.point;
        switch (step.command.kind) {
            case ScriptCommand::Kind::wait: return frames(framesForSeconds(step.command.seconds));
            case ScriptCommand::Kind::frames: return frames(step.command.frames);
            case ScriptCommand::Kind::tap:
                director.touchBegan(point);
                noteStep();
                director.touchEnded(point);
                break;
            case ScriptCommand::Kind::down: director.touchBegan(point); break;
            case ScriptCommand::Kind::move: director.touchMoved(point); break;
            case ScriptCommand::Kind::up: director.touchEnded(point); break;
            default: FAIL() << "the walkthrough has no such line: " << step.text;
        }
        noteStep();
        frames(1);
    }

    // The disk after a cut now, opened beside the running game.
    void cutAndCheck(const std::string& where) {
        SCOPED_TRACE(where + " at " + std::to_string(playSeconds) + " s of play");
        ++cuts;
        TestVfs::Files disk;
        for (auto& [path, bytes] : vfs.afterPowerCut(GetParam()))
            if (path.starts_with(storePath().string()))
                disk[checkPath().string() + path.substr(storePath().string().size())] = std::move(bytes);
        vfs.putFiles(disk);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(checkPath().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
            sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
            sqlite3_stmt* check = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
            std::string answer = sqlite3_step(check) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
            sqlite3_finalize(check);
            sqlite3_close(db);
            EXPECT_EQ(answer, "ok");
        }
        vfs.removeFiles(checkPath().parent_path().string() + "/");
        vfs.putFiles(disk);
        SavedKeys found;
        {
            std::ostringstream warnings;
            const std::unique_ptr<loom::SettingsStore> store = openSettingsStore(checkPath(), warnings);
            EXPECT_EQ(warnings.str(), "");
            for (const ledger::Finding& finding : ledger::check(*store)) ADD_FAILURE() << finding.item << " " << finding.problem;
            found = savedKeys(*store);
        }
        vfs.removeFiles(checkPath().parent_path().string() + "/");

        auto saved = std::find_if(history.rbegin(), history.rend(), [&](const Saved& s) { return s.keys == found; });
        if (saved == history.rend()) {
            ADD_FAILURE() << "the store after the cut holds a state no step ended with:"
                          << describeDifference(history.back().keys, found);
            return;
        }
        const double lost = playSeconds - saved->playSeconds;
        worstLoss = std::max(worstLoss, lost);
        EXPECT_LE(lost, boundSeconds + frameSeconds) << "the cut lost " << lost << " s of play";
    }

    const QuietLog quiet;
    TestVfs& vfs = TestVfs::installAsDefault();
    std::vector<Saved> history;
    double playSeconds = 0;
    double worstLoss = 0;
    int cuts = 0;
};

TEST_P(PowerCutTest, DuringTheWalkthroughLosesAtMostAMinuteAndNeverHalfAStep) {
    for (const ScriptStep& step : walkthroughSteps()) {
        play(step);
        if (HasFatalFailure()) return;
        cutAndCheck("line " + std::to_string(step.lineNumber));
        if (HasFailure()) return;  // the first cut that fails tells the story
    }
    std::cout << cuts << " cuts, at most " << worstLoss << " s of play lost\n";
}

TEST_P(PowerCutTest, DuringTenMinutesOfIdlePlayLosesAtMostAMinute) {
    const std::vector<ScriptStep> steps = walkthroughSteps();
    // The how-to closed, then nothing but the clock.
    for (std::size_t i = 0; i < 3; ++i) play(steps[i]);
    for (int second = 5; second <= 600; second += 5) {
        frames(framesForSeconds(5));
        cutAndCheck("idle");
        if (HasFailure()) return;
    }
    std::cout << cuts << " cuts, at most " << worstLoss << " s of play lost\n";
}

INSTANTIATE_TEST_SUITE_P(PowerCuts, PowerCutTest, ::testing::Values(TestVfs::Cut::drop, TestVfs::Cut::tearLast),
                         [](const auto& info) { return info.param == TestVfs::Cut::drop ? "drop" : "tearLast"; });

}  // namespace
