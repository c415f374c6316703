// The whole house proved from a new game: every state a player can reach can still escape.
#include <gtest/gtest.h>

#include "ProveHarness.h"

namespace {

TEST(HouseProof, EveryStateReachableFromANewGameCanStillEscape) {
    const prove::Result result = prove::prove({.start = prove::newGame()});
    ASSERT_FALSE(result.fault) << result.fault->check << ": " << result.fault->what;
    EXPECT_GT(result.states, 1000u);
    EXPECT_TRUE(result.milestones.contains("escape"));
}

}  // namespace
