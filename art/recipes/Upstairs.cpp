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

extern const Group upstairs;
const Group upstairs{.name = "upstairs", .pictures = pictures, .families = families};

}  // namespace art
