#pragma once
// What the art builder draws: every picture the game can ask for, named after the SVG source
// it comes from and which of that source's state groups it shows. One file of recipes per
// group of the house (recipes/*.cpp); allGroups() lists them.
#include <span>
#include <string_view>

#include "loom/Geometry.h"

namespace art {

// One picture. The name's extension chooses the format: ".jpg" opaque JPEG, ".png" PNG with
// alpha. Its size is the size the game lays it at (the placeholder rules of the app), unless
// given: pictures the game never shows (the page's icons).
struct Picture {
    std::string_view name;       // "00_10.jpg"
    std::string_view source;     // an SVG file of art/svg
    std::string_view show{};     // ids of the source's state groups (class "state") to show, space-separated
    std::string_view element{};  // draw only this element, fitted to the picture; empty: the whole document
    loom::Size size{};           // 0 x 0: the placeholder rule's
};

// A family of pictures drawn from one source: one for each a in [0, a) and b in [0, b). "%a" and "%b" in name, show and element stand for the numbers.
struct Family {
    std::string_view name;  // "d10drwrL%a%b.png"
    std::string_view source;
    std::string_view show{};  // "dial%a v%a-%b"
    std::string_view element{};
    int a = 1, b = 1;
};

struct Group {
    std::string_view name;
    std::span<const Picture> pictures;
    std::span<const Family> families;
};

std::span<const Group* const> allGroups();

}  // namespace art
