/*
 * Lists the first room's pictures by SVG and state. In the 00_ and 03_ views the two digits after
 * the underscore follow the show words, light first and then open or closed: 00_10.jpg is "lit
 * closed" and 00_11.jpg "lit open". No row combines dark with open.
 */
#include "../src/Recipes.h"

namespace art {
namespace {

// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    {.name = "00_00.jpg", .source = "room0-main0.svg", .show = "dark closed"},
    {.name = "00_10.jpg", .source = "room0-main0.svg", .show = "lit closed"},
    {.name = "00_11.jpg", .source = "room0-main0.svg", .show = "lit open"},
    {.name = "03_00.jpg", .source = "room0-main3.svg", .show = "dark closed"},
    {.name = "03_10.jpg", .source = "room0-main3.svg", .show = "lit closed"},
    {.name = "03_11.jpg", .source = "room0-main3.svg", .show = "lit open"},
    {.name = "d00table.jpg", .source = "room0-table.svg"},
    {.name = "d00plate.jpg", .source = "room0-plate.svg"},
    {.name = "d00fruit.jpg", .source = "room0-fruit.svg"},
    {.name = "d00box0.jpg", .source = "room0-box.svg", .show = "taped"},
    {.name = "d00box1.jpg", .source = "room0-box.svg", .show = "cut"},
    {.name = "d00boxOpen.jpg", .source = "room0-box.svg", .show = "open"},
    {.name = "d00light_0.jpg", .source = "room0-light.svg", .show = "off"},
    {.name = "d00light_1.jpg", .source = "room0-light.svg", .show = "on"},
    {.name = "d00lightBtn.jpg", .source = "room0-lightpanel.svg", .show = "base"},
    {.name = "d00lightBtnPush.png", .source = "room0-lightpanel.svg", .show = "push"},
    {.name = "d01doors.jpg", .source = "room0-doors.svg", .show = "closed"},
    {.name = "d01doors2.jpg", .source = "room0-doors.svg", .show = "f2"},
    {.name = "d01doors3.jpg", .source = "room0-doors.svg", .show = "f3"},
    {.name = "d01doors4.jpg", .source = "room0-doors.svg", .show = "f4"},
    {.name = "d01doorBtn.jpg", .source = "room0-switches.svg", .show = "base"},
    {.name = "d01doorBtnPush.png", .source = "room0-switches.svg", .show = "push"},
    {.name = "d01picture.jpg", .source = "room0-frames.svg"},
    {.name = "d01pictureMove.jpg", .source = "room0-frames.svg", .show = "moved"},
};
// Here a = 3 and b = 1 give d01door31.png, which shows s3v1. The two digits are joined without a
// separator, so both counts must stay in single digits; otherwise 1 with 11 and 11 with 1 would
// both become 111 and share a file name.
constexpr Family families[] = {
    {.name = "d01door%a%b.png", .source = "room0-switches.svg", .show = "s%av%b", .a = 8, .b = 2},
    {.name = "d01picture%a.jpg", .source = "room0-frames.svg", .show = "press%a", .a = 4},
};
// clang-format on

}  // namespace

// Without extern this const would be invisible to Groups.cpp.
extern const Group room0;
const Group room0{.name = "room0", .pictures = pictures, .families = families};

}  // namespace art
