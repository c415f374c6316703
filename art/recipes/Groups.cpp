/*
 * Gathers groups defined elsewhere into one span; the array is static so the span outlives the
 * call.
 */
#include "../src/Recipes.h"

namespace art {

extern const Group room0, livingRoom, kitchen, hall, upstairs, study, items, screens;

std::span<const Group* const> allGroups() {
    static constexpr const Group* groups[] = {&room0, &livingRoom, &kitchen, &hall, &upstairs, &study, &items, &screens};
    return groups;
}

}  // namespace art
