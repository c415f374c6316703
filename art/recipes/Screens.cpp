#include "../src/Recipes.h"

namespace art {
namespace {

// clang-format off: a table laid out by hand
constexpr Picture pictures[] = {
    // The bottom bar and the corner buttons.
    {.name = "_btnLeft.png", .source = "ui-nav.svg", .show = "left"},
    {.name = "_btnRight.png", .source = "ui-nav.svg", .show = "right"},
    {.name = "_btnDown.png", .source = "ui-nav.svg", .show = "down"},
    {.name = "_btnGear.png", .source = "ui-icons.svg", .show = "gear"},
    {.name = "_btnClose.png", .source = "ui-icons.svg", .show = "close"},
    {.name = "_btnHouse.png", .source = "ui-icons.svg", .show = "house"},
    {.name = "sns1.png", .source = "ui-icons.svg", .show = "share"},
    // The pictures of the settings and ending menus.
    {.name = "lamp02.png", .source = "ui-icons.svg", .show = "hint"},
    {.name = "howTo02.png", .source = "ui-icons.svg", .show = "howTo"},
    {.name = "review02.png", .source = "ui-icons.svg", .show = "review"},
    {.name = "reset02.png", .source = "ui-icons.svg", .show = "reset"},
    {.name = "s_home.png", .source = "ui-icons.svg", .show = "home"},
    {.name = "s_play_sq.png", .source = "ui-icons.svg", .show = "playOther"},
    // The inventory slots.
    {.name = "_frame0.png", .source = "ui-frames.svg", .show = "empty"},
    {.name = "_frame1.png", .source = "ui-frames.svg", .show = "filled"},
    {.name = "_frame2.png", .source = "ui-frames.svg", .show = "selected"},
    // Stretched backgrounds: buttons, panels and the item close-up.
    {.name = "UI_slice01.png", .source = "ui-slices.svg", .show = "slice01"},
    {.name = "UI_slice02.png", .source = "ui-slices.svg", .show = "slice02"},
    {.name = "UI_slice03.png", .source = "ui-slices.svg", .show = "slice03"},
    {.name = "UI_slice04.png", .source = "ui-slices.svg", .show = "slice04"},
    {.name = "UpBack.png", .source = "ui-slices.svg", .show = "back"},
    // Pictures that show nothing: the hotspots and the holder of the blinking marker.
    {.name = "_btnTr30.png", .source = "ui-blank.svg"},
    {.name = "blank.png", .source = "ui-blank.svg"},
    // The blinking marker and the how-to's hands.
    {.name = "blink.png", .source = "ui-blink.svg"},
    {.name = "tapHand01x1.png", .source = "ui-hand.svg", .show = "once"},
    {.name = "tapHand01x2.png", .source = "ui-hand.svg", .show = "twice"},
    // Title, ending and the banner (one picture for both languages).
    {.name = "titleFull.jpg", .source = "ui-title.svg"},
    {.name = "roomEnd.jpg", .source = "ui-end.svg"},
    {.name = "ad01jp.jpg", .source = "ui-ad.svg"},
    {.name = "ad01en.jpg", .source = "ui-ad.svg"},
    // The page's icons for a phone's home screen and the browser: plain and maskable.
    {.name = "app-icon-192.png", .source = "ui-store.svg", .show = "app", .size = {192, 192}},
    {.name = "app-icon-512.png", .source = "ui-store.svg", .show = "app", .size = {512, 512}},
    {.name = "app-icon-maskable-192.png", .source = "ui-store.svg", .show = "appMaskable", .size = {192, 192}},
    {.name = "app-icon-maskable-512.png", .source = "ui-store.svg", .show = "appMaskable", .size = {512, 512}},
};
constexpr Family families[] = {
    // The store icons of our other games.
    {.name = "icon%a.png", .source = "ui-store.svg", .show = "icon%a", .a = 7},
};
// clang-format on

}  // namespace

extern const Group screens;
const Group screens{.name = "screens", .pictures = pictures, .families = families};

}  // namespace art
