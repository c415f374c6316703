#include "../src/Recipes.h"

namespace art {
namespace {

// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    // the attic and its window; the cloud drifts behind the window's overlay
    {.name = "40.jpg", .source = "upstairs-attic.svg"},
    {.name = "d40window.jpg", .source = "upstairs-window.svg", .show = "sky"},
    {.name = "d40window.png", .source = "upstairs-window.svg"},
    {.name = "cloud2.png", .source = "upstairs-cloud.svg"},
    // the drone room: the study door, shut and opening
    {.name = "50.jpg", .source = "upstairs-door.svg", .show = "shut"},
    {.name = "d50open.jpg", .source = "upstairs-door.svg", .show = "shut key"},
    {.name = "d50open2.jpg", .source = "upstairs-door.svg", .show = "ajar"},
    {.name = "d50open3.jpg", .source = "upstairs-door.svg", .show = "open"},
    // the drone room: the gallery and the chest, before and after the coin cell
    {.name = "53_0.jpg", .source = "upstairs-room5.svg", .show = "dead"},
    {.name = "53_1.jpg", .source = "upstairs-room5.svg", .show = "live"},
    {.name = "d51drawer0.jpg", .source = "upstairs-chest.svg", .show = "shut dead"},
    {.name = "d51drawer1.jpg", .source = "upstairs-chest.svg", .show = "shut live"},
    {.name = "d51drawer1open.jpg", .source = "upstairs-chest.svg", .show = "open1"},
    {.name = "d51drawer3open.jpg", .source = "upstairs-chest.svg", .show = "open3"},
    // the drawer panel, its presses and the coin cell's bay
    {.name = "d51drawerBtn0.jpg", .source = "upstairs-panel.svg", .show = "base dead"},
    {.name = "d51drawerBtn1.jpg", .source = "upstairs-panel.svg", .show = "base power"},
    {.name = "d51drawerBtnEnt.png", .source = "upstairs-panel.svg", .show = "pressEnter"},
    {.name = "d51drawerBtnEnt0.png", .source = "upstairs-panel.svg", .show = "press1"},
    {.name = "d51drawerBtnEnt1.png", .source = "upstairs-panel.svg", .show = "press2"},
    {.name = "d51drawerBtnBattery0.jpg", .source = "upstairs-cell.svg", .show = "shut"},
    {.name = "d51drawerBtnBattery02.jpg", .source = "upstairs-cell.svg", .show = "open"},
    {.name = "d51drawerBtnBattery03.jpg", .source = "upstairs-cell.svg", .show = "open going"},
    {.name = "d51drawerBtnBattery.jpg", .source = "upstairs-cell.svg", .show = "open seated"},
    // the drone spot and the flight, "d51drone<row><phase>": the first row's first phase is the
    // spot at rest; every other row's first phase gives way at once to the next row's frame,
    // so it repeats its row's second
    {.name = "d51drone11.jpg", .source = "upstairs-drone.svg", .show = "lamp0"},
    {.name = "d51drone12.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d12"},
    {.name = "d51drone13.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d13"},
    {.name = "d51drone21.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d22"},
    {.name = "d51drone22.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d22"},
    {.name = "d51drone23.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d23"},
    {.name = "d51drone31.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d32"},
    {.name = "d51drone32.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d32"},
    {.name = "d51drone33.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d33"},
    {.name = "d51drone41.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d42"},
    {.name = "d51drone42.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d42"},
    {.name = "d51drone43.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d43"},
    {.name = "d51drone51.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d52"},
    {.name = "d51drone52.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d52"},
    {.name = "d51drone53.jpg", .source = "upstairs-drone.svg", .show = "lampM14 d53"},
    {.name = "d51drone61.jpg", .source = "upstairs-drone.svg", .show = "lampM18 fall d62"},
    {.name = "d51drone62.jpg", .source = "upstairs-drone.svg", .show = "lampM18 fall d62"},
    {.name = "d51drone63.jpg", .source = "upstairs-drone.svg", .show = "lampP8 d63"},
    {.name = "d51drone71.jpg", .source = "upstairs-drone.svg", .show = "lampM4 d72"},
    {.name = "d51drone72.jpg", .source = "upstairs-drone.svg", .show = "lampM4 d72"},
    {.name = "d51drone73.jpg", .source = "upstairs-drone.svg", .show = "lamp0 d73"},
    // the clue of the drawer panel: the vase on the stair room's counter, watered and bloomed
    {.name = "d31flower0.jpg", .source = "upstairs-flower.svg", .show = "bud"},
    {.name = "d31flower1.jpg", .source = "upstairs-flower.svg", .show = "bloom"},
    {.name = "d31flower2.jpg", .source = "upstairs-flower.svg", .show = "bud water"},
};
constexpr Family families[] = {
    {.name = "", .source = ""},
};
// clang-format on

}  // namespace

extern const Group upstairs;
const Group upstairs{.name = "upstairs", .pictures = pictures, .families = families};

}  // namespace art
