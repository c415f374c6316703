// The roles of the saved keys and the lists derived from them. The lists are typed out again
// here on purpose: a key given the wrong role changes what the prover counts as a state or
// what a cut test compares without any other test noticing. What a new game deletes, and in
// which order, is BXDataTest's.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/Keys.h"

namespace {

using keys::NewGame;
using keys::Role;

std::vector<std::string> texts(std::span<const char* const> names) { return {names.begin(), names.end()}; }

TEST(SavedKeyLists, EachHoldsTheKeysOfItsRolesInTheOrderTheyAreDeclared) {
    struct Case {
        const char* list;
        std::vector<std::string> derived;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> passing{
        "showingParts", "selectedParts", "touchCnt", "lastTag", "pastRoom", "newRoom", "helpWatch", "continuePlay",
        "totalSecond", "playtime", "isModalPartsShow", "NoTouch", "LastRroomID", "LastDirID", "tweetTextNomal",
        "tweetTitleImg"};
    std::vector<std::string> passingAndCount = passing;
    passingAndCount.emplace_back("arrPartsSize");
    const std::vector<Case> cases{
        {"volatile", texts(keys::volatileKeys), passing},
        {"bookkeeping", texts(keys::bookkeepingKeys), passingAndCount},
        {"counters", texts(keys::counterKeys), {"touchCnt", "helpWatch", "totalSecond", "playtime"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.derived, c.expected) << c.list;
}

TEST(SavedKeyDeclarations, AKeyIsFoundByItsSavedTextWithItsRoleAndAnUndeclaredOneIsNot) {
    struct Case {
        const char* text;
        std::optional<Role> role;  // nullopt: not declared
        NewGame newGame = NewGame::resets;
    };
    // clang-format off: a table laid out by hand
    const Case cases[]{
        {.text = "01lightOn", .role = Role::progress},
        {.text = "memo2Burn", .role = Role::progress},
        {.text = "d32P2", .role = Role::lockEntry},
        {.text = "_knife", .role = Role::pickUp},
        {.text = "_memo3", .role = Role::eventItem, .newGame = NewGame::keeps},
        {.text = "arrPartsSize", .role = Role::inventory, .newGame = NewGame::keeps},
        {.text = "tweetTitleImg", .role = Role::shareText, .newGame = NewGame::keeps},
        {.text = "NoTouch", .role = Role::scene},
        {.text = "LastDirID", .role = Role::position},
        {.text = "playtime", .role = Role::counter},
        // Inventory entries are keys by pattern, and the text is matched exactly.
        {.text = "parts0", .role = std::nullopt},
        {.text = "01lighton", .role = std::nullopt},
        {.text = "noTouch", .role = std::nullopt},
        {.text = "", .role = std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const keys::SavedKey* key = keys::declaredAs(c.text);
        ASSERT_EQ(key != nullptr, c.role.has_value());
        if (!key) continue;
        EXPECT_STREQ(key->name, c.text);
        EXPECT_EQ(key->role, *c.role);
        EXPECT_EQ(key->newGame, c.newGame);
    }
}

TEST(SavedKeyDeclarations, ATextDeclaredTwiceIsFoundWhereverTheSecondStands) {
    // The same text under two names, as a key copied to a new line and renamed would be.
    constexpr keys::SavedKey a{"01lightOn", Role::progress, NewGame::resets};
    constexpr keys::SavedKey b{"01Open", Role::progress, NewGame::resets};
    constexpr keys::SavedKey again{"01lightOn", Role::pickUp, NewGame::keeps};
    EXPECT_TRUE(keys::namedOnce(std::array{a, b}));
    EXPECT_FALSE(keys::namedOnce(std::array{a, again}));
    EXPECT_FALSE(keys::namedOnce(std::array{a, b, again}));
    EXPECT_FALSE(keys::namedOnce(std::array{b, again, a}));
}

}  // namespace
