#include "../src/Recipes.h"

namespace art {
namespace {

// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    {.name = "", .source = ""},
};
constexpr Family families[] = {
    {.name = "", .source = ""},
};
// clang-format on

}  // namespace

extern const Group room0;
const Group room0{.name = "room0", .pictures = pictures, .families = families};

}  // namespace art
