#pragma once
// The names the product gives its scenes and modal layers: each scene class names its engine
// scene with one of these and each modal layer carries one of the layer names; the game finds
// its close-up by name, and the script driver tells the screens apart by them.
#include <array>
#include <string_view>

namespace scene_names {
inline constexpr std::string_view load = "load", title = "title", game = "game", hint = "hint", end = "end";
}  // namespace scene_names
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
}  // namespace layer_names
