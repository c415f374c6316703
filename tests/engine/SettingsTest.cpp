/*
 * Checks how stored settings convert between numbers and text, how the in-memory store behaves,
 * and how nested steps end on it. The conversion cases call the free functions directly, and the
 * store cases then see the same rules through its getters. The step cases use a counting store: a
 * scope guard opens a step when built and ends it when destroyed, and the counter records when the
 * outermost one closes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "loom/Settings.h"

namespace {

using loom::StoredValue;

struct IntCase {
    StoredValue stored;
    int expected;
};

class StoredAsInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(StoredAsInt, ReadsWholeDecimalStringsAndNothingElse) {
    EXPECT_EQ(loom::storedAsInt(GetParam().stored), GetParam().expected);
}

// Text must be a whole decimal number, with a minus sign as its one permitted prefix. Leading
// zeros are fine, so "007" gives 7, but a space, a plus sign, a fraction or a value too large for
// int gives 0 instead of a partial or clipped number.
INSTANTIATE_TEST_SUITE_P(Values, StoredAsInt,
                         ::testing::Values(IntCase{7, 7}, IntCase{-3, -3}, IntCase{std::string("42"), 42},
                                           IntCase{std::string("-12"), -12}, IntCase{std::string("007"), 7},
                                           IntCase{std::string(""), 0}, IntCase{std::string("-"), 0},
                                           IntCase{std::string("1.5"), 0}, IntCase{std::string(" 1"), 0},
                                           IntCase{std::string("1 "), 0}, IntCase{std::string("+1"), 0},
                                           IntCase{std::string("p_knife.png"), 0},
                                           IntCase{std::string("99999999999"), 0}));

TEST(StoredAsString, NumbersDoNotReadAsText) {
    EXPECT_EQ(loom::storedAsString(StoredValue{std::string("room.jpg")}), "room.jpg");
    EXPECT_EQ(loom::storedAsString(StoredValue{5}), "");
}

TEST(MemorySettingsStore, StoresReadsErasesAndVisitsInKeyOrder) {
    loom::MemorySettingsStore store;
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getString("absent"), "");

    // Keys go in as b, a, c, so the sorted visit at the end cannot pass by following insertion
    // order.
    store.setString("b", "12");
    store.setInt("a", 3);
    store.setString("c", "text");
    EXPECT_EQ(store.getInt("b"), 12);
    EXPECT_EQ(store.getString("a"), "");
    EXPECT_EQ(store.getInt("c"), 0);

    store.setInt("c", 9);  // a key holds one value: the new type replaces the old
    EXPECT_EQ(store.getString("c"), "");
    EXPECT_EQ(store.getInt("c"), 9);

    store.erase("b");
    std::vector<std::string> keys;
    store.forEach([&](const std::string& key, const StoredValue&) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "c"}));
}

TEST(MemorySettingsStore, VisitorMayWriteToTheStore) {
    loom::MemorySettingsStore store;
    // Each visit adds a key such as "k7copy". The count must stay at 50, so entries written during
    // the visit are not visited themselves.
    for (int i = 0; i < 50; ++i) store.setInt("k" + std::to_string(i), i);
    int visited = 0;
    store.forEach([&](const std::string& key, const StoredValue&) {
        ++visited;
        store.setInt(key + "copy", 1);  // may rehash the map under the visit
    });
    EXPECT_EQ(visited, 50);
    EXPECT_EQ(store.getInt("k7copy"), 1);
}

// A store that notes the steps opened on it and each end of an outermost one.
class StepCount : public loom::MemorySettingsStore {
public:
    void beginStep() override { ++depth; }
    void endStep() override {
        // An end with no open step is ignored, which keeps the depth from going negative and
        // leaves the count of ends alone.
        if (depth == 0) return;
        if (--depth == 0) ++ends;
    }
    int depth = 0;
    int ends = 0;
};

struct LeavingCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    bool throws;
};

class StoreStepLeaving : public ::testing::TestWithParam<LeavingCase> {};

TEST_P(StoreStepLeaving, EndsItsStepOnceHoweverTheScopeIsLeft) {
    StepCount store;
    bool thrown = false;
    try {
        // The outer guard takes the depth to 1 and the inner one to 2; leaving the inner scope
        // brings it back to 1, so no end is counted yet.
        const loom::StoreStep outer(store);
        {
            const loom::StoreStep inner(store);
            store.setInt("a", 1);
        }
        EXPECT_EQ(store.ends, 0);  // only the outermost end ends the step
        // Thrown while the outer guard is alive, so unwinding destroys it before the handler runs
        // and the checks below see a closed step either way.
        if (GetParam().throws) throw std::runtime_error("a call-back failed");
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    EXPECT_EQ(thrown, GetParam().throws);
    EXPECT_EQ(store.depth, 0);
    EXPECT_EQ(store.ends, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, StoreStepLeaving,
                         ::testing::Values(LeavingCase{"normally", false}, LeavingCase{"byAnException", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A holder whose store may be replaced while a step is open, as the director's reset does.
struct Holder {
    loom::SettingsStore& settings() { return *store; }
    std::unique_ptr<StepCount> store = std::make_unique<StepCount>();
};

TEST(StoreStep, OnAHolderEndsOnTheStoreTheHolderHasAtTheEnd) {
    Holder holder;
    std::unique_ptr<StepCount> replaced;
    {
        const loom::StoreStep step(holder);
        EXPECT_EQ(holder.store->depth, 1);
        // Keeps the old store alive past the block so that its depth can still be read. The
        // guard's end then reaches the new store at depth 0, where it does nothing.
        replaced = std::exchange(holder.store, std::make_unique<StepCount>());
    }
    // The replaced store keeps its step (closing it would end it); the new one had none open.
    EXPECT_EQ(replaced->depth, 1);
    EXPECT_EQ(holder.store->depth, 0);
    EXPECT_EQ(holder.store->ends, 0);
    {
        const loom::StoreStep step(holder);
        holder.store->setInt("a", 1);
    }
    EXPECT_EQ(holder.store->ends, 1);
}

}  // namespace
