/*
 * Describes the hall's pictures as plain data, with no code that runs. Each row pairs an output
 * file name with the SVG it is drawn from, and a show value picks the state when one SVG serves
 * several rows: hall-31.svg gives 31_00.jpg with its chain, 31_10.jpg free of it and 31_11.jpg in
 * freeBloom. Numbered overlays come from the family table instead of being written out. Both
 * tables end up in one Group, which allGroups() hands on by address.
 */
#include "../src/Recipes.h"

namespace art {
namespace {

// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    {.name = "22_0.jpg", .source = "hall-22.svg", .show = "chain"},
    {.name = "22_1.jpg", .source = "hall-22.svg", .show = "free"},
    {.name = "_lithiumBattery.png", .source = "hall-22.svg", .show = "battery"},
    {.name = "31_00.jpg", .source = "hall-31.svg", .show = "chain"},
    {.name = "31_10.jpg", .source = "hall-31.svg", .show = "free"},
    {.name = "31_11.jpg", .source = "hall-31.svg", .show = "freeBloom"},
    {.name = "32.jpg", .source = "hall-32.svg"},
    {.name = "d31chain0.jpg", .source = "hall-chain.svg", .show = "locked"},
    {.name = "d31chain1.jpg", .source = "hall-chain.svg", .show = "dropped"},
    {.name = "d31chain2.jpg", .source = "hall-chain.svg", .show = "keyIn"},
    {.name = "d31chain3.jpg", .source = "hall-chain.svg", .show = "turned"},
    {.name = "d31counter.jpg", .source = "hall-counter.svg"},
    {.name = "d31picture.jpg", .source = "hall-painting.svg"},
    {.name = "d31counterDoor.jpg", .source = "hall-counter-doors.svg", .show = "closed"},
    {.name = "d31DoorL_open.jpg", .source = "hall-counter-doors.svg", .show = "openL"},
    {.name = "d31DoorR_open.jpg", .source = "hall-counter-doors.svg", .show = "openR"},
    {.name = "_water.png", .source = "hall-counter-doors.svg", .show = "water"},
    {.name = "_battery.png", .source = "hall-counter-doors.svg", .show = "battery"},
    {.name = "d31btnL.jpg", .source = "hall-counter-dials.svg", .show = "panel"},
    {.name = "d31btnL_enter.png", .source = "hall-counter-dials.svg", .show = "enter"},
    {.name = "d31btnR.jpg", .source = "hall-counter-buttons.svg", .show = "panel"},
    {.name = "d31btnR_enter.png", .source = "hall-counter-buttons.svg", .show = "enter"},
    {.name = "d31step1.jpg", .source = "hall-steps.svg", .show = "step1"},
    {.name = "d31step2.jpg", .source = "hall-steps.svg", .show = "step2"},
    {.name = "d31step3.jpg", .source = "hall-steps.svg", .show = "step3"},
    {.name = "d32light.jpg", .source = "hall-lights.svg"},
    {.name = "d32doorUp0.jpg", .source = "hall-door-up.svg", .show = "dead"},
    {.name = "d32doorUp1.jpg", .source = "hall-door-up.svg", .show = "lit"},
    {.name = "d32doorUpOpen.jpg", .source = "hall-door-open.svg", .show = "open1"},
    {.name = "d32doorUpOpen2.jpg", .source = "hall-door-open.svg", .show = "open2"},
    {.name = "d32doorUpOpen3.jpg", .source = "hall-door-open.svg", .show = "open3"},
    {.name = "d32doorBtn0.jpg", .source = "hall-keypad.svg", .show = "dead"},
    {.name = "d32doorBtn1.jpg", .source = "hall-keypad.svg", .show = "lit"},
    {.name = "d32doorBtnPush1.png", .source = "hall-keypad.svg", .show = "push1"},
    {.name = "d32doorBtnPush2.png", .source = "hall-keypad.svg", .show = "push2"},
    {.name = "d32doorBtnPush3.png", .source = "hall-keypad.svg", .show = "push3"},
    {.name = "d32doorBtnPush4.png", .source = "hall-keypad.svg", .show = "push4"},
    {.name = "d32doorBtnPush5.png", .source = "hall-keypad.svg", .show = "push5"},
    {.name = "d32doorBtnPush6.png", .source = "hall-keypad.svg", .show = "push6"},
    {.name = "d32doorBtnPush7.png", .source = "hall-keypad.svg", .show = "push7"},
    {.name = "d32doorBtnPush8.png", .source = "hall-keypad.svg", .show = "push8"},
    {.name = "d32doorBtnPush9.png", .source = "hall-keypad.svg", .show = "push9"},
    {.name = "d32doorBtnPushEnt.png", .source = "hall-keypad.svg", .show = "pushEnt"},
    {.name = "d32doorParts0.jpg", .source = "hall-parts-panel.svg", .show = "panel"},
    {.name = "d61doorL_mark.jpg", .source = "hall-mark-cards.svg", .show = "cardL"},
    {.name = "d61doorR_mark.jpg", .source = "hall-mark-cards.svg", .show = "cardR"},
};
// The placeholders in .name and .show stand for the same numbers, with .a and .b giving how many
// values each takes. With a = 2 and b = 1 the first row names d31btnL21.png and shows d2v1; 5 by 3
// makes 15 pictures. The button row uses %a alone, so it leaves .b out. The last two rows share
// the pattern s%ap%b and the same counts, so one pair of numbers means the same state in both:
// d32P32.png and d32dor32.png each show s3p2 of their own SVG. Change those two together.
constexpr Family families[] = {
    {.name = "d31btnL%a%b.png", .source = "hall-counter-dials.svg", .show = "d%av%b", .a = 5, .b = 3},
    {.name = "d31btnR%a.png", .source = "hall-counter-buttons.svg", .show = "press%a", .a = 3},
    {.name = "d32P%a%b.png", .source = "hall-parts-panel.svg", .show = "s%ap%b", .a = 4, .b = 5},
    {.name = "d32dor%a%b.png", .source = "hall-door-up.svg", .show = "s%ap%b", .a = 4, .b = 5},
};
// clang-format on

}  // namespace

// A const object at namespace scope is local to its file by default. Declaring it extern first
// gives hall external linkage, so the reference in Groups.cpp resolves at link time.
extern const Group hall;
// The tables sit in an unnamed namespace, so other recipe files can reuse the names pictures and
// families without a clash.
const Group hall{.name = "hall", .pictures = pictures, .families = families};

}  // namespace art
