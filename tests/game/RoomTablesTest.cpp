// The rooms lay the hotspots their tables say: every data view of the catalogue and every
// main view, in each state its flags choose between, read from the tables themselves rather
// than copied here. Which taps reach a view, and what its scripted entries lay, the room
// tests say by hand.
#include <set>
#include <string>
#include <vector>

#include "DetailCatalogue.h"
#include "GameHarness.h"
#include "MainViews.h"
#include "SpotRects.h"
#include "registry/Ids.h"

namespace {

class RoomTables : public GameHarness {
protected:
    using Flags = std::vector<std::pair<const char*, int>>;

    void enterAt(int code, const Flags& flags) {
        freshStore();
        skipHowTo();
        seed(keys::lastRroomID, view_code::roomOf(code));
        seed(keys::lastDirID, view_code::directionOf(code));
        for (const auto& [key, value] : flags) seed(key, value);
        enterGame();
    }
    static int valueIn(const Flags& flags, const char* key) {
        for (const auto& [flag, value] : flags)
            if (std::string(flag) == key) return value;
        return 0;
    }
};

// A data view laid on a new game: every spot leads to `to` (its flags read 0) and the item lies.
TEST_F(RoomTables, EveryDataViewLaysTheSpotsAndTheItemOfItsTable) {
    int views = 0;
    for (const detail_views::Provider provider : detail_views::providers) {
        for (const detail_views::View& table : provider().views) {
            SCOPED_TRACE(table.id);
            enterAt(view_code::entranceDoorWall, {});
            game().makeDetailView(table.id);
            std::vector<SpotRect> expected;
            for (const detail_views::Spot& spot : table.spots)
                if (spot.to) expected.push_back({.tag = spot.to, .x1 = spot.x1, .y1 = spot.y1, .x2 = spot.x2, .y2 = spot.y2});
            if (const detail_views::Item& item = table.item; item.key)
                expected.push_back({.tag = item.tag, .x1 = item.x1, .y1 = item.y1, .x2 = item.x2, .y2 = item.y2});
            EXPECT_EQ(spotRects(view()), expected);
            ++views;
        }
    }
    EXPECT_GT(views, 0);
}

// A spot that depends on a flag leads to `toWhenSet` once it reads 1; a picked-up item is gone.
TEST_F(RoomTables, EveryDataViewFollowsItsFlagsOnceTheyAreSet) {
    for (const detail_views::Provider provider : detail_views::providers) {
        for (const detail_views::View& table : provider().views) {
            Flags flags;
            for (const detail_views::Spot& spot : table.spots)
                if (spot.to && spot.byFlag) flags.emplace_back(spot.byFlag, 1);
            if (table.item.key) flags.emplace_back(table.item.key, 1);
            if (flags.empty()) continue;
            SCOPED_TRACE(table.id);
            enterAt(view_code::entranceDoorWall, flags);
            game().makeDetailView(table.id);
            std::vector<SpotRect> expected;
            for (const detail_views::Spot& spot : table.spots)
                if (spot.to) expected.push_back({.tag = spot.byFlag ? spot.toWhenSet : spot.to, .x1 = spot.x1, .y1 = spot.y1, .x2 = spot.x2, .y2 = spot.y2});
            EXPECT_EQ(spotRects(view()), expected);
        }
    }
}

// Each main view lays the rows of the hotspot table whose condition holds, in their order,
// with every flag its rows read at 0 and then each at 1.
TEST_F(RoomTables, EveryMainViewLaysTheHotspotsOfItsTableInEachStateOfItsFlags) {
    for (const int code : view_code::every) {
        std::vector<Flags> states{{}};
        std::set<std::string> read;
        for (const MainViewHotspot& row : mainViewHotspots())
            if (row.code == code && row.flag && read.insert(row.flag).second) states.push_back({{row.flag, 1}});
        for (const Flags& flags : states) {
            SCOPED_TRACE(code);
            SCOPED_TRACE(flags.empty() ? "every flag 0" : flags.front().first);
            enterAt(code, flags);
            std::vector<SpotRect> expected;
            for (const MainViewHotspot& row : mainViewHotspots()) {
                if (row.code != code) continue;
                const int value = row.flag ? valueIn(flags, row.flag) : 0;
                const bool holds = row.when == HotspotCondition::always || (row.when == HotspotCondition::flagIsZero) == (value == 0);
                if (holds) expected.push_back({.tag = row.tag, .x1 = row.x1, .y1 = row.y1, .x2 = row.x2, .y2 = row.y2});
            }
            EXPECT_EQ(spotRects(view()), expected);
        }
    }
}

// What entering a main view does: the item of its entry row lies above its hotspots while
// the row's conditions hold, and not otherwise.
TEST_F(RoomTables, AMainViewLaysTheItemOfItsEntryRowWhileItsConditionsHold) {
    int items = 0;
    for (const MainViewEntry& entry : mainViewEntries()) {
        if (!entry.item.key) continue;
        Flags holding;
        for (const SavedValue& condition : entry.when)
            if (condition.key) holding.emplace_back(condition.key, condition.value);
        SCOPED_TRACE(entry.code);
        enterAt(entry.code, holding);
        const std::vector<SpotRect> laid = spotRects(view());
        ASSERT_FALSE(laid.empty());
        EXPECT_EQ(laid.back(), (SpotRect{.tag = entry.item.tag, .x1 = entry.item.x1, .y1 = entry.item.y1, .x2 = entry.item.x2, .y2 = entry.item.y2}));
        for (std::size_t broken = 0; broken < holding.size(); ++broken) {
            Flags failing = holding;
            failing[broken].second = failing[broken].second == 0 ? 1 : 0;
            enterAt(entry.code, failing);
            for (const SpotRect& spot : spotRects(view())) EXPECT_NE(spot.tag, entry.item.tag) << failing[broken].first;
        }
        ++items;
    }
    EXPECT_GT(items, 0);
}

}  // namespace
