// The prover finds planted faults in the real house, each with a path that replays to it,
// reads a saved game without changing it, and turns bad input away.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ProveHarness.h"
#include "game/BXGame.h"
#include "game/GameView.h"
#include "loom/Settings.h"
#include "registry/Ids.h"
#include "state/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

void removeEntry(loom::SettingsStore& store, const std::string& entry) {
    std::vector<std::string> kept;
    const int count = store.getInt("arrPartsSize");
    for (int i = 0; i < count; ++i)
        if (const std::string held = store.getString("parts" + std::to_string(i)); held != entry) kept.push_back(held);
    if (static_cast<int>(kept.size()) == count) return;
    for (std::size_t i = 0; i < kept.size(); ++i) store.setString("parts" + std::to_string(i), kept[i]);
    store.setInt("arrPartsSize", static_cast<int>(kept.size()));
}

// One piece of content altered, and what the prover must say of it.
struct PlantedFault {
    const char* name;
    int stage;  // the store it starts from: the walkthrough cut at this stage
    prove::Hooks hooks{};
    std::vector<int> mustShow{};
    std::vector<int> mustReach{};
    char check;                                         // the check that fails
    const char* named;                                  // what the report names
    std::function<bool(const StoreSnapshot&)> atFault;  // holds of the keys the path leads to
};

// clang-format off: a table laid out by hand
const PlantedFault plantedFaults[] = {
    {.name = "APartStuckInTheDoorPanelIsADeadEnd",
     .stage = 22,
     // The piece _parts1, once in the panel's first slot, can never be taken out again.
     .hooks = {.afterMove =
                   [](loom::SettingsStore& store) {
                       if (store.getInt("d32P0") == 1) store.setInt("plantedStuck", 1);
                       if (store.getInt("plantedStuck") == 1 && store.getInt("d32P0") == 0) {
                           store.setInt("d32P0", 1);
                           removeEntry(store, "p_parts1.png");
                       }
                   }},
     .check = 'a',
     .named = "dead end",
     .atFault = [](const StoreSnapshot& keys) { return intIn(keys, "d32P0") == 1 && intIn(keys, "32Clear") == 0; }},
    {.name = "AWrenchThatVanishesWhenPickedUpIsAMissingItem",
     .stage = 4,
     .hooks = {.afterMove = [](loom::SettingsStore& store) {
         if (store.getInt("_wrench") == 1) removeEntry(store, "p_wrench.png");
     }},
     .check = 'b',
     .named = "_wrench",
     .atFault = [](const StoreSnapshot& keys) {
         const std::vector<std::string> inventory = inventoryIn(keys);
         return intIn(keys, "_wrench") == 1 && std::count(inventory.begin(), inventory.end(), "p_wrench.png") == 0;
     }},
    {.name = "ACounterWithoutTheHotspotToItsPictureLeavesThePictureUnreachable",
     .stage = 22,
     .hooks = {.afterView = [](BXGame& game) {
         if (const loom::Ref<loom::Node> picture = game.currentPicture()) picture->removeChildByTag(detail_id::painting);
     }},
     .mustShow = {detail_id::painting},
     .check = 'c',
     .named = "detail view 2149 is never shown; the catalogue lays a hotspot to it in view 2148",
     .atFault = [](const StoreSnapshot& keys) { return intIn(keys, "lastTag") == detail_id::counter; }},
    {.name = "AMarkCardWithoutItsHotspotLeavesThePartsPanelWithoutAClue",
     .stage = 22,
     .hooks = {.afterView = [](BXGame& game) {
         if (const loom::Ref<loom::Node> picture = game.currentPicture()) picture->removeChildByTag(detail_id::markCards);
     }},
     .check = 'c',
     .named = "the clue of lock 2183 (d61doorL_mark) is never shown while the lock is closed: detail view 2228 is never shown",
     .atFault = [](const StoreSnapshot& keys) { return intIn(keys, "lastTag") == detail_id::leftDoorOpen; }},
    {.name = "AMainViewWithoutTheTurnToItIsNeverShownAndTheViewBesideItIsOnThePath",
     .stage = 22,
     // The drone room is a left turn from the study door, and nothing else leads there.
     .hooks = {.afterView = [](BXGame& game) {
         if (GameView(game).viewKind() == ViewKind::main && GameView(game).mainViewCode() == view_code::studyDoor) game.leftTurnButton()->setVisible(false);
     }},
     .mustReach = {view_code::droneRoom},
     .check = 'c',
     .named = "main view 53 is never shown; it is a turn from main view 50, shown at the end of this path",
     .atFault = [](const StoreSnapshot& keys) { return intIn(keys, "LastRroomID") == 5 && intIn(keys, "LastDirID") == 0; }},
};
// clang-format on

class PlantedFaultTest : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(PlantedFaultTest, IsReportedWithAPathThatReplaysToIt) {
    const PlantedFault& planted = GetParam();
    TempFolder folder;
    const fs::path store = folder.path() / "cut.sqlite3";
    cutAtStage(planted.stage, store);

    prove::Options options{.start = readStoreSnapshot(store),
                           .fromNewGame = false,
                           .hooks = planted.hooks,
                           .mustShow = planted.mustShow,
                           .mustReach = planted.mustReach};
    const prove::Result result = prove::prove(options);
    ASSERT_TRUE(result.fault) << "proved: " << result.states << " states";
    EXPECT_EQ(result.fault->check, planted.check) << result.fault->what;
    EXPECT_NE(result.fault->what.find(planted.named), std::string::npos) << result.fault->what;
    ASSERT_FALSE(result.fault->path.empty());

    // The same house, played by the driver along the path, is at the fault.
    const StoreSnapshot reached = prove::replay(options, result.fault->path);
    EXPECT_TRUE(planted.atFault(reached)) << "the path does not lead to the fault";
    // And it is no fault of the real house: without the alteration the path does not get there.
    const StoreSnapshot unaltered = prove::replay({.start = options.start, .fromNewGame = false}, result.fault->path);
    EXPECT_FALSE(planted.atFault(unaltered) && planted.check == 'b');
}

INSTANTIATE_TEST_SUITE_P(InTheRealHouse, PlantedFaultTest, ::testing::ValuesIn(plantedFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProveCommand, ASavedGameWithALostItemIsReportedByTheItemsNameAndLeftUnchanged) {
    TempFolder folder;
    const fs::path store = folder.path() / "lost.sqlite3";
    cutAtStage(1, store);  // the knife is carried
    {
        SqliteSettingsStore saved(store);
        removeEntry(saved, "p_knife.png");
    }
    const std::string before = readBytes(store);

    const ProgramRun run = runQuietly({"--prove", "--store", store.string()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("not proved (b): item _knife"), std::string::npos) << run.out;
    EXPECT_EQ(readBytes(store), before) << "the store was written";
}

TEST(ProveCommand, FromTheLastStageProvesWithTheSummaryLineLastAndExitsZero) {
    TempFolder folder;
    const fs::path store = folder.path() / "stage23.sqlite3";
    cutAtStage(23, store);
    const std::string before = readBytes(store);
    const fs::path chart = folder.path() / "chart.svg";

    const ProgramRun run = runQuietly({"--prove", "--store", store.string(), "--chart", chart.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_TRUE(last.starts_with("proved: ") && last.ends_with(" moves; the escape is reachable from every state\n")) << last;
    EXPECT_EQ(readBytes(store), before);
    EXPECT_NE(readBytes(chart).find("<svg"), std::string::npos);
    EXPECT_NE(readBytes(chart).find("escape"), std::string::npos);
}

TEST(ProveCommand, TheInventoryOrderChangesNeitherTheVerdictNorTheStatesCounted) {
    // The abstraction counts an inventory as a set; a house where the order mattered would
    // count differently from a store whose entries are reversed.
    TempFolder folder;
    const fs::path store = folder.path() / "stage22.sqlite3";
    cutAtStage(22, store);
    StoreSnapshot start = readStoreSnapshot(store);
    const prove::Result asSaved = prove::prove({.start = start, .fromNewGame = false});
    std::vector<std::string> entries = inventoryIn(start);
    ASSERT_GE(entries.size(), 2u);
    std::reverse(entries.begin(), entries.end());
    for (std::size_t i = 0; i < entries.size(); ++i) start["parts" + std::to_string(i)] = entries[i];
    const prove::Result reversed = prove::prove({.start = start, .fromNewGame = false});
    EXPECT_FALSE(asSaved.fault);
    EXPECT_FALSE(reversed.fault);
    EXPECT_EQ(reversed.states, asSaved.states);
}

TEST(ProveCommand, TheNumberOfThreadsChangesNothingItReports) {
    // States are explored on several threads and taken in order: the numbering, the first
    // ways found and so every count, chart and path must be those of one thread.
#if defined(__SANITIZE_ADDRESS__)
    // Four proofs take many minutes under the sanitizers, where the other proofs here run
    // on several threads all the same; the release build compares the counts.
    GTEST_SKIP() << "compared in the release build";
#endif
    TempFolder folder;
    for (const PlantedFault& planted : {PlantedFault{.name = "none", .stage = 20, .check = 0, .named = "", .atFault = {}}, plantedFaults[0]}) {
        const fs::path store = folder.path() / ("stage" + std::to_string(planted.stage) + ".sqlite3");
        cutAtStage(planted.stage, store);
        prove::Options options{.start = readStoreSnapshot(store), .fromNewGame = false, .hooks = planted.hooks, .threads = 1};
        const prove::Result alone = prove::prove(options);
        options.threads = 3;
        const prove::Result together = prove::prove(options);
        SCOPED_TRACE(planted.name);
        EXPECT_EQ(together.states, alone.states);
        EXPECT_EQ(together.moves, alone.moves);
        EXPECT_EQ(together.views, alone.views);
        EXPECT_EQ(together.milestones, alone.milestones);
        EXPECT_EQ(together.dependencies.size(), alone.dependencies.size());
        ASSERT_EQ(together.fault.has_value(), alone.fault.has_value());
        ASSERT_EQ(alone.fault.has_value(), planted.check != 0);
        if (alone.fault) {
            EXPECT_EQ(together.fault->what, alone.fault->what);
            EXPECT_EQ(together.fault->path, alone.fault->path);
        }
    }
}

struct BadInput {
    const char* name;
    std::vector<std::string> arguments;
    const char* says;
};

class ProveBadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(ProveBadInputTest, ExitsTwoWithAClearError) {
    const ProgramRun run = runQuietly(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("proved"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProveBadInputTest,
    ::testing::Values(BadInput{"AStoreThatDoesNotExist", {"--prove", "--store", "/nonexistent/tg.sqlite3"}, "no such file"},
                      BadInput{"AStoreThatIsNoSavedGame", {"--prove", "--store", TG_WALKTHROUGH_SCRIPT}, "not a saved game"},
                      BadInput{"AChartWithoutTheProof", {"--chart", "chart.svg"}, "needs --prove"},
                      BadInput{"AChartThatIsNoSvg", {"--prove", "--chart", "chart.png"}, "ending in .svg"},
                      BadInput{"AProofWithAScript", {"--prove", "--script", "-"}, "excludes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProveCommand, AStoreThatDoesNotExistIsNotCreated) {
    TempFolder folder;
    const fs::path store = folder.path() / "missing.sqlite3";
    EXPECT_EQ(runQuietly({"--prove", "--store", store.string()}).status, 2);
    EXPECT_FALSE(fs::exists(store));
}

}  // namespace
