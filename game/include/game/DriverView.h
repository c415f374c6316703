#pragma once
// What the script driver reports of the game scene. Filled by BXGame::driverView().
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loom/Geometry.h"

// Each scene class names its engine scene with one of these, so the driver can tell
// which screen runs; modal layers carry one of the layer names.
namespace scene_names {
inline constexpr std::string_view load = "load", title = "title", game = "game", hint = "hint", end = "end";
}
namespace layer_names {
inline constexpr std::string_view howTo = "howto", settings = "set", confirm = "confirm", closeUp = "ModalPartsView";

// How the driver reports each modal layer: the close-up's shade keeps the node name the
// game looks it up by, and scripts know it as "closeup".
struct Reported {
    std::string_view nodeName, reportedAs;
};
inline constexpr std::array<Reported, 4> all{{
    {.nodeName = howTo, .reportedAs = "howto"},
    {.nodeName = settings, .reportedAs = "set"},
    {.nodeName = confirm, .reportedAs = "confirm"},
    {.nodeName = closeUp, .reportedAs = "closeup"},
}};
}

// Inventory indices mean "no slot" with this value.
inline constexpr int noSlot = 8;

struct DriverHotspot {
    int tag = 0;
    int kind = 0;          // 2000 or 2001
    loom::Rect rect;       // design units of the picture, origin at its lower-left corner
};

struct DriverLabel {
    int tag = 0;
    std::string text;
};

struct DriverView {
    std::string picture;   // "newRoom"
    std::string message;   // the message bar
    bool leftVisible = false, backVisible = false, rightVisible = false;
    std::vector<std::string> inventory;
    int selected = noSlot, showing = noSlot;
    std::optional<std::string> closeup;      // picture shown in the item close-up
    std::vector<DriverHotspot> hotspots;     // laying order: the last lies on top
    std::vector<DriverLabel> labels;
    std::vector<std::string> parts;          // named children of the picture
};
