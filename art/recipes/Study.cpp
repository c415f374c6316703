/*
 * Lists the pictures of one group of the art as plain data. Each row pairs the file name of a
 * picture with the SVG drawing behind it and, where needed, a show text that picks the state of
 * the drawing, so that one drawing serves several pictures. The two tables are private to this
 * file and reach the rest of the program through the one constant at its end.
 */
#include "../src/Recipes.h"

namespace art {
namespace {

// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    {.name = "60.jpg", .source = "study-60.svg"},
    {.name = "63.jpg", .source = "study-63.svg"},
    {.name = "d61side.jpg", .source = "study-side.svg", .show = "closed"},
    {.name = "d61sideOpen.jpg", .source = "study-side.svg", .show = "coverOpen"},
    {.name = "d61sideBtnOpen.jpg", .source = "study-side.svg", .show = "drawerOut"},
    {.name = "d61sideBtn.jpg", .source = "study-sidebtn.svg", .show = "panel"},
    {.name = "d61sideBtnPush.png", .source = "study-sidebtn.svg", .show = "pushEnter"},
    {.name = "d61wall.jpg", .source = "study-wall.svg"},
    {.name = "d61doorL.jpg", .source = "study-doorL.svg"},
    {.name = "d61doorL_open.jpg", .source = "study-doorL.svg", .show = "upperOpen"},
    {.name = "d61doorLD_open.jpg", .source = "study-doorL.svg", .show = "lowerOpen"},
    {.name = "d61doorL_Btn.jpg", .source = "study-doorL-btn.svg", .show = "panel"},
    {.name = "d61doorL_BtnEnt.png", .source = "study-doorL-btn.svg", .show = "pushEnter"},
    {.name = "d61doorLD_btn.jpg", .source = "study-doorLD-btn.svg", .show = "panel"},
    {.name = "d61doorLD_btnEnt.png", .source = "study-doorLD-btn.svg", .show = "pushEnter"},
    {.name = "d61doorL_box.jpg", .source = "study-box.svg", .show = "closed"},
    {.name = "d61doorL_boxIn1.jpg", .source = "study-box.svg", .show = "closed keyIn"},
    {.name = "d61doorL_boxIn0.jpg", .source = "study-box.svg", .show = "closed keyTurned"},
    {.name = "d61doorL_boxOpen.jpg", .source = "study-box.svg", .show = "open"},
    {.name = "d61doorL_boxOpen2.jpg", .source = "study-box.svg", .show = "open lamp1"},
    {.name = "d61doorL_boxOpen3.jpg", .source = "study-box.svg", .show = "open lamp2"},
    {.name = "d61doorL_boxOpen4.jpg", .source = "study-box.svg", .show = "open lamp3"},
    {.name = "d61doorL_boxOpen5.jpg", .source = "study-box.svg", .show = "open lamp4"},
    {.name = "d61doorR.jpg", .source = "study-doorR.svg"},
    {.name = "d61doorR_open.jpg", .source = "study-doorR.svg", .show = "upperOpen"},
    {.name = "d61doorRD_open.jpg", .source = "study-doorR.svg", .show = "lowerOpen"},
    {.name = "d61doorR_btn.jpg", .source = "study-doorR-btn.svg", .show = "panel"},
    {.name = "d61doorR_btnEnt.png", .source = "study-doorR-btn.svg", .show = "pushEnter"},
    {.name = "d61doorRD_btn.jpg", .source = "study-doorRD-btn.svg", .show = "panel"},
    {.name = "d61doorRD_btnEnt.png", .source = "study-doorRD-btn.svg", .show = "pushEnter"},
    {.name = "d61wine.jpg", .source = "study-wine.svg"},
    {.name = "d61fire.jpg", .source = "study-fire.svg"},
    {.name = "d61wood.jpg", .source = "study-wood.svg"},
    {.name = "d61chair.jpg", .source = "study-chair.svg", .show = "still"},
    {.name = "d61chairMove.jpg", .source = "study-chair.svg", .show = "moved"},
    {.name = "d61fruits.jpg", .source = "study-fruits.svg"},
};
// One row here stands for a whole set of pictures: %a and %b appear in both name and show, so the
// numbers in a file name also pick the state drawn, and .a and .b bound them. The last row writes
// its two numbers side by side, which stays unambiguous as long as %b has a single digit.
constexpr Family families[] = {
    {.name = "d61sideBtnPush%a.png", .source = "study-sidebtn.svg", .show = "push%a", .a = 4},
    {.name = "d61doorR%a_%b.png", .source = "study-doorR-btn.svg", .show = "d%av%b", .a = 12, .b = 5},
    {.name = "d61doorRD%a%b.png", .source = "study-doorRD-btn.svg", .show = "d%av%b", .a = 7, .b = 4},
};
// clang-format on

}  // namespace

// A const at namespace scope is visible only in its own file by default; this declaration before
// the definition gives it external linkage, without which other files could not link to it.
extern const Group study;
// Both tables have static storage, so they last as long as the group that is built from them.
const Group study{.name = "study", .pictures = pictures, .families = families};

}  // namespace art
