// The whole house proved from the store the walkthrough leaves at the end of every hint
// stage; the last is cut during the escape, which a relaunch plays again into the ending.
#include <gtest/gtest.h>

#include "ProveHarness.h"
#include "screens/HintStages.h"

namespace {

class StageProof : public ::testing::TestWithParam<int> {};

TEST_P(StageProof, TheStoreCutAtTheStageProves) {
    TempFolder folder;
    const auto store = folder.path() / "stage.sqlite3";
    cutAtStage(GetParam(), store);
    const prove::Result result = prove::prove({.start = readStoreSnapshot(store), .fromNewGame = false});
    ASSERT_FALSE(result.fault) << result.fault->check << ": " << result.fault->what;
}

INSTANTIATE_TEST_SUITE_P(EveryHintStage, StageProof, ::testing::Range(1, hintStageCount + 1),
                         [](const auto& info) { return "stage" + std::to_string(info.param); });

}  // namespace
