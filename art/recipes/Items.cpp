/*
 * Lists the item pictures, drawn from two SVGs that use the same show keys: the knife key gives
 * p_knife.png from items-close.svg and _knife.png from items-lying.svg. In both halves the show
 * value is the file name without its prefix and extension, which makes a mistyped row easy to
 * spot. Not every close-up has its lying picture here: _battery.png, _water.png and
 * _lithiumBattery.png are in the hall's table, and _keyStairs.png and _wrench.png in the living
 * room's, so look there before adding one.
 */
#include "../src/Recipes.h"

namespace art {
namespace {

// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    // The close-ups, which the inventory also shows at a sixth of their size.
    {.name = "p_battery.png", .source = "items-close.svg", .show = "battery"},
    {.name = "p_cocoaCan.png", .source = "items-close.svg", .show = "cocoaCan"},
    {.name = "p_dish1.png", .source = "items-close.svg", .show = "dish1"},
    {.name = "p_dish2.png", .source = "items-close.svg", .show = "dish2"},
    {.name = "p_drone.png", .source = "items-close.svg", .show = "drone"},
    {.name = "p_drone2.png", .source = "items-close.svg", .show = "drone2"},
    {.name = "p_drone3.png", .source = "items-close.svg", .show = "drone3"},
    {.name = "p_drone4.png", .source = "items-close.svg", .show = "drone4"},
    {.name = "p_drone5.png", .source = "items-close.svg", .show = "drone5"},
    {.name = "p_keyBed.png", .source = "items-close.svg", .show = "keyBed"},
    {.name = "p_keyBox.png", .source = "items-close.svg", .show = "keyBox"},
    {.name = "p_keyStairs.png", .source = "items-close.svg", .show = "keyStairs"},
    {.name = "p_knife.png", .source = "items-close.svg", .show = "knife"},
    {.name = "p_knife2.png", .source = "items-close.svg", .show = "knife2"},
    {.name = "p_lithiumBattery.png", .source = "items-close.svg", .show = "lithiumBattery"},
    {.name = "p_memo1.png", .source = "items-close.svg", .show = "memo1"},
    {.name = "p_memo2.png", .source = "items-close.svg", .show = "memo2"},
    {.name = "p_memo3.png", .source = "items-close.svg", .show = "memo3"},
    {.name = "p_parts1.png", .source = "items-close.svg", .show = "parts1"},
    {.name = "p_parts2.png", .source = "items-close.svg", .show = "parts2"},
    {.name = "p_parts3.png", .source = "items-close.svg", .show = "parts3"},
    {.name = "p_parts4.png", .source = "items-close.svg", .show = "parts4"},
    {.name = "p_pot.png", .source = "items-close.svg", .show = "pot"},
    {.name = "p_pot2.png", .source = "items-close.svg", .show = "pot2"},
    {.name = "p_pot3.png", .source = "items-close.svg", .show = "pot3"},
    {.name = "p_water.png", .source = "items-close.svg", .show = "water"},
    {.name = "p_water2.png", .source = "items-close.svg", .show = "water2"},
    {.name = "p_wrench.png", .source = "items-close.svg", .show = "wrench"},
    // The items lying where they are found, over their views.
    {.name = "_knife.png", .source = "items-lying.svg", .show = "knife"},
    {.name = "_cocoaCan.png", .source = "items-lying.svg", .show = "cocoaCan"},
    {.name = "_pot.png", .source = "items-lying.svg", .show = "pot"},
    {.name = "_dish1.png", .source = "items-lying.svg", .show = "dish1"},
    {.name = "_keyBed.png", .source = "items-lying.svg", .show = "keyBed"},
    {.name = "_drone.png", .source = "items-lying.svg", .show = "drone"},
    {.name = "_parts4.png", .source = "items-lying.svg", .show = "parts4"},
    {.name = "_parts3.png", .source = "items-lying.svg", .show = "parts3"},
    {.name = "_keyBox.png", .source = "items-lying.svg", .show = "keyBox"},
    {.name = "_memo1.png", .source = "items-lying.svg", .show = "memo1"},
    {.name = "_parts1.png", .source = "items-lying.svg", .show = "parts1"},
    {.name = "_dish2.png", .source = "items-lying.svg", .show = "dish2"},
    {.name = "_parts2.png", .source = "items-lying.svg", .show = "parts2"},
};
// An array that takes its size from its initializer needs at least one entry, so this table cannot
// be written with empty braces. The row gives no .a or .b, which leaves both counts at their
// defaults.
constexpr Family families[] = {
    {.name = "", .source = ""},
};
// clang-format on

}  // namespace

// Needed even though the definition follows at once: without it the const object would stay local
// to this file and the list in Groups.cpp would fail to link.
extern const Group items;
// Designated initializers must follow the order in which the members are declared, so keep .name,
// .pictures and .families in this order.
const Group items{.name = "items", .pictures = pictures, .families = families};

}  // namespace art
