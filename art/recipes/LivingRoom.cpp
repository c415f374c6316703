/*
 * Lists the living room's pictures, from whole views to close-ups, flame frames and overlays, each
 * with its SVG and state. The stove rows show how states combine: d11living0.jpg is "off
 * coldBalls" and d11living1.jpg joins four words for the lit stove. A file name's prefix does not
 * tell which table holds it: the d13cup pictures are here, while d11book.jpg and the d11galileo
 * pair are in the kitchen's table.
 */
#include "../src/Recipes.h"

namespace art {
namespace {

// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    {.name = "10.jpg", .source = "living-10.svg"},
    {.name = "11.jpg", .source = "living-11.svg"},
    {.name = "12.jpg", .source = "living-12.svg"},
    {.name = "d10drawerL.jpg", .source = "living-drawerL.svg"},
    {.name = "d10drawerLOpen.jpg", .source = "living-drawerL-open.svg"},
    {.name = "d10drawerL_Btn.jpg", .source = "living-drawerL-panel.svg"},
    {.name = "d10drwrLEnt.png", .source = "living-drawerL-dials.svg", .show = "ent"},
    {.name = "d10drawerR.jpg", .source = "living-drawerR.svg"},
    {.name = "d10drawerROpen.jpg", .source = "living-drawerR-open.svg"},
    {.name = "d10drawerR_Btn.jpg", .source = "living-drawerR-panel.svg", .show = "base"},
    {.name = "d10drawerR_BtnEnt.png", .source = "living-drawerR-panel.svg", .show = "ent"},
    {.name = "d10drawerR_BtnEnt0.png", .source = "living-drawerR-panel.svg", .show = "p0"},
    {.name = "d10drawerR_BtnEnt1.png", .source = "living-drawerR-panel.svg", .show = "p1"},
    {.name = "d10fruit.jpg", .source = "living-fruit.svg"},
    {.name = "_keyStairs.png", .source = "living-items.svg", .show = "keyStairs"},
    {.name = "_wrench.png", .source = "living-items.svg", .show = "wrench"},
    {.name = "d11living0.jpg", .source = "living-stove.svg", .show = "off coldBalls"},
    {.name = "d11living1.jpg", .source = "living-stove.svg", .show = "onGlow onFire switchOn warmBalls"},
    {.name = "d11stoveSwitch.jpg", .source = "living-switch.svg", .show = "base"},
    {.name = "d11stoveSwitchOn.png", .source = "living-switch.svg", .show = "on"},
    {.name = "d11wineCeller.jpg", .source = "living-wine.svg"},
    {.name = "d11fire_sq01.png", .source = "living-fire.svg", .show = "f1"},
    {.name = "d11fire_sq02.png", .source = "living-fire.svg", .show = "f2"},
    {.name = "d11fire_sq03.png", .source = "living-fire.svg", .show = "f3"},
    {.name = "d11fire_sq04.png", .source = "living-fire.svg", .show = "f4"},
    {.name = "11d_01.png", .source = "living-fire-main.svg", .show = "f1"},
    {.name = "11d_02.png", .source = "living-fire-main.svg", .show = "f2"},
    {.name = "11d_03.png", .source = "living-fire-main.svg", .show = "f3"},
    {.name = "11d_04.png", .source = "living-fire-main.svg", .show = "f4"},
    {.name = "d13cup0.jpg", .source = "living-cup.svg"},
    {.name = "d13cup1.jpg", .source = "living-cup.svg", .show = "powder"},
    {.name = "d13cup2.jpg", .source = "living-cup.svg", .show = "cocoaWarm cocoaDice cocoaTop"},
    {.name = "d13doorLR_dish.jpg", .source = "living-dishes.svg"},
};
// The name puts the value first and the dial second, the reverse of the show value: a = 5 and b =
// 2 give d10drwrL52.png, which shows d2v5. Six values on four dials make 24 pictures.
constexpr Family families[] = {
    {.name = "d10drwrL%a%b.png", .source = "living-drawerL-dials.svg", .show = "d%bv%a", .a = 6, .b = 4},
};
// clang-format on

}  // namespace

// Gives the const object external linkage, which the pointer in allGroups() needs.
extern const Group livingRoom;
// A group reaches callers of allGroups() only through the array there, so defining one is not
// enough to have it listed.
const Group livingRoom{.name = "livingRoom", .pictures = pictures, .families = families};

}  // namespace art
