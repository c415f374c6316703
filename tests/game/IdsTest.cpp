// The ids of the house share one space of hotspot tags: a lock's inputs, enter button and
// labels must be no view, no pick-up, no event and no other lock, or a tap would be read as
// two things. Each lock is itself a view of the catalogue (its panel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DetailCatalogue.h"
#include "Items.h"
#include "LockRows.h"
#include "registry/Ids.h"

namespace {

std::vector<int> tagsOf(const locks::LockRow& row) {
    std::vector<int> tags;
    tags.reserve(2 * static_cast<std::size_t>(row.elements) + 1);
    for (int i = 0; i < row.elements; ++i) tags.push_back(row.firstInput + i);
    if (row.enterTag) tags.push_back(row.enterTag);
    if (const int label = locks::layoutOf(row.id)->label.firstTag)
        for (int i = 0; i < row.elements; ++i) tags.push_back(label + i);
    return tags;
}

TEST(Ids, NoTagOfALockIsAViewAPickUpAnEventOrALock) {
    for (const locks::LockRow& row : locks::lockRows()) {
        SCOPED_TRACE(row.id);
        for (const int tag : tagsOf(row)) {
            EXPECT_FALSE(detail_views::hasContent(tag)) << tag << " is a view";
            EXPECT_EQ(items::pickUpOf(tag), nullptr) << tag << " picks up an item";
            EXPECT_TRUE(tag < events::first || tag > events::last) << tag << " is an event";
            EXPECT_EQ(locks::rowOf(tag), nullptr) << tag << " is a lock";
        }
    }
}

TEST(Ids, EveryLockIsAViewOfTheCatalogue) {
    for (const locks::LockRow& row : locks::lockRows()) EXPECT_TRUE(detail_views::hasContent(row.id)) << row.id;
}

}  // namespace
