/*
 * Maps the kitchen's picture files to SVG sources and the states to show in them. A show value may
 * hold several words separated by spaces, which together describe one state: d13sinkWaterPot.jpg
 * is "leverOn water pot", while d13sinkWater1.jpg is the same sink without the pot. This lets one
 * drawing serve a whole series of views, so renaming a state inside an SVG touches each row that
 * uses its word. Rows with no show value take their source without picking a state. The fixed
 * pictures and the numbered overlays meet in the Group at the end, which allGroups() lists.
 */
#include "../src/Recipes.h"

namespace art {
namespace {

// The kitchen (face 3 of the living room) and the two living-room close-ups that hold the
// kitchen locks' clues, the books and the Galilean thermometer.
// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    {.name = "13.jpg", .source = "kitchen-main.svg"},
    {.name = "d13kitchenC.jpg", .source = "kitchen-counter.svg"},
    {.name = "d13doorL.jpg", .source = "kitchen-doorL.svg"},
    {.name = "d13doorLL_open.jpg", .source = "kitchen-doorL.svg", .show = "leftOpen"},
    {.name = "d13doorLR_open.jpg", .source = "kitchen-doorL.svg", .show = "rightOpen"},
    {.name = "d13doorL_btn.jpg", .source = "kitchen-doorL-btn.svg", .show = "base"},
    {.name = "d13doorL_Enter.png", .source = "kitchen-doorL-btn.svg", .show = "ent"},
    {.name = "d13range.jpg", .source = "kitchen-range.svg", .show = "base"},
    {.name = "d13rangeOn.jpg", .source = "kitchen-range.svg", .show = "base on"},
    {.name = "d13rangeOnPot.png", .source = "kitchen-range.svg", .show = "pot"},
    {.name = "d13sink.jpg", .source = "kitchen-sink.svg", .show = "leverOff"},
    {.name = "d13sinkWater0.jpg", .source = "kitchen-sink.svg", .show = "leverOn drop"},
    {.name = "d13sinkWater1.jpg", .source = "kitchen-sink.svg", .show = "leverOn water"},
    {.name = "d13sinkWaterPot.jpg", .source = "kitchen-sink.svg", .show = "leverOn water pot"},
    {.name = "d13sinkWaterFlowerPot.jpg", .source = "kitchen-sink.svg", .show = "leverOn water jug"},
    {.name = "d13BulbDoor.jpg", .source = "kitchen-valve.svg", .show = "shut"},
    {.name = "d13BulbDoorOpen0.jpg", .source = "kitchen-valve.svg", .show = "open valveClosed"},
    {.name = "d13BulbDoorOpen1.jpg", .source = "kitchen-valve.svg", .show = "open valveOpen"},
    {.name = "d13BulbDoorOpenWrench0.jpg", .source = "kitchen-valve.svg", .show = "open valveClosed wrenchClosed"},
    {.name = "d13BulbDoorOpenWrench1.jpg", .source = "kitchen-valve.svg", .show = "open valveOpen wrenchOpen"},
    {.name = "d13washer.jpg", .source = "kitchen-washer.svg", .show = "room shut"},
    {.name = "d13washerOn.jpg", .source = "kitchen-washer.svg", .show = "room shut running"},
    {.name = "d13washerOpen.jpg", .source = "kitchen-washer.svg", .show = "room open"},
    {.name = "d13washerDishUp.jpg", .source = "kitchen-washer.svg", .show = "room open rackOut"},
    {.name = "d13washerDish1.png", .source = "kitchen-washer.svg", .show = "dish1"},
    {.name = "d13washerDish2.png", .source = "kitchen-washer.svg", .show = "dish2"},
    {.name = "d13washerDishDirt1.png", .source = "kitchen-washer.svg", .show = "dirt1"},
    {.name = "d13washerDishDirt2.png", .source = "kitchen-washer.svg", .show = "dirt2"},
    {.name = "d13doorR.jpg", .source = "kitchen-doorR.svg"},
    {.name = "d13doorR_L_open.jpg", .source = "kitchen-doorR.svg", .show = "leftOpen"},
    {.name = "d13doorR_R_open.jpg", .source = "kitchen-doorR.svg", .show = "rightOpen"},
    {.name = "d13doorR_L_btn.jpg", .source = "kitchen-doorR-switches.svg", .show = "base"},
    {.name = "d13doorR_L_btnEnt.png", .source = "kitchen-doorR-switches.svg", .show = "ent"},
    {.name = "d13doorR_R_btn.jpg", .source = "kitchen-doorR-tubes.svg", .show = "base"},
    {.name = "d13doorRREnt.png", .source = "kitchen-doorR-tubes.svg", .show = "ent"},
    {.name = "d13doorR_R_mark.jpg", .source = "kitchen-mark.svg"},
    {.name = "d11book.jpg", .source = "kitchen-books.svg"},
    {.name = "d11galileo0.jpg", .source = "kitchen-galileo.svg", .show = "cold"},
    {.name = "d11galileo1.jpg", .source = "kitchen-galileo.svg", .show = "warm floating"},
};
// The overlays of the panels: every state an element can take. The left cupboard's buttons
// are pressed one at a time; the right cupboard's switch and tube names put the value
// first (d13doorRL<value><switch>), the cooker's the knob first (d13range<knob><mark>).
constexpr Family families[] = {
    {.name = "d13doorL_Enter%a.png", .source = "kitchen-doorL-btn.svg", .show = "p%a", .a = 3},
    {.name = "d13range%a%b.png", .source = "kitchen-range.svg", .show = "k%av%b", .a = 4, .b = 8},
    {.name = "d13doorRL%a%b.png", .source = "kitchen-doorR-switches.svg", .show = "s%bv%a", .a = 2, .b = 5},
    {.name = "d13doorRR%a%b.png", .source = "kitchen-doorR-tubes.svg", .show = "b%bv%a", .a = 5, .b = 5},
};
// clang-format on

}  // namespace

// Groups.cpp repeats this declaration, so the name and type must change in both places at once.
// The extern matters here because a const object would otherwise be local to this file.
extern const Group kitchen;
const Group kitchen{.name = "kitchen", .pictures = pictures, .families = families};

}  // namespace art
