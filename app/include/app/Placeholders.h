#pragma once
// How the pictures missing from the asset folders stand in: sizes, so that layouts made for
// the real pictures still hold when the texture cache has to make a placeholder; and how
// they are drawn, so that a house without art can still be played.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "loom/Geometry.h"
#include "loom/Texture.h"

// Item pictures ("p_knife.png") are drawn as tiles captioned without the prefix ("knife").
inline constexpr std::string_view itemPicturePrefix = "p_";
// A missing overlay of a room's full size is drawn as an outline, so the room below stays
// visible.
inline constexpr std::string_view overlayPictureExtension = ".png";
inline constexpr loom::Size overlayPictureSize{750, 750};

enum class NameMatch {
    exact,        // the whole name
    prefix,       // names beginning with the pattern
    suffix,       // names ending with the pattern
    numberedPng,  // pattern + one or more digits + ".png"
};

struct PlaceholderRule {
    NameMatch match;
    std::string_view pattern;
    loom::Size size;
};

// The first matching row wins.
inline constexpr std::array placeholderRules{
    PlaceholderRule{.match = NameMatch::exact, .pattern = "titleFull.jpg", .size = {750, 1334}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "roomEnd.jpg", .size = {750, 1334}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "ad01jp.jpg", .size = {640, 100}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "ad01en.jpg", .size = {640, 100}},
    PlaceholderRule{.match = NameMatch::suffix, .pattern = ".jpg", .size = {750, 750}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_btnLeft.png", .size = {120, 90}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_btnRight.png", .size = {120, 90}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_btnDown.png", .size = {120, 90}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_btnGear.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_btnClose.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_btnHouse.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "sns1.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::numberedPng, .pattern = "icon", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "lamp02.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "howTo02.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "review02.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "reset02.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "s_home.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "s_play_sq.png", .size = {80, 80}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_frame0.png", .size = {90, 90}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_frame1.png", .size = {90, 90}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_frame2.png", .size = {90, 90}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "UI_slice01.png", .size = {60, 60}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "UI_slice02.png", .size = {60, 60}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "UI_slice03.png", .size = {60, 60}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "UI_slice04.png", .size = {60, 60}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "UpBack.png", .size = {60, 60}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "_btnTr30.png", .size = {60, 60}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "tapHand01x1.png", .size = {120, 120}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "tapHand01x2.png", .size = {120, 120}},
    PlaceholderRule{.match = NameMatch::prefix, .pattern = itemPicturePrefix, .size = {480, 480}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "blink.png", .size = {300, 300}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "cloud2.png", .size = {900, 300}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "d11fire_sq01.png", .size = {240, 240}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "d11fire_sq02.png", .size = {240, 240}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "d11fire_sq03.png", .size = {240, 240}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "d11fire_sq04.png", .size = {240, 240}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "11d_01.png", .size = {240, 240}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "11d_02.png", .size = {240, 240}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "11d_03.png", .size = {240, 240}},
    PlaceholderRule{.match = NameMatch::exact, .pattern = "11d_04.png", .size = {240, 240}},
    // Room overlays, "blank.png" and every other picture.
    PlaceholderRule{.match = NameMatch::suffix, .pattern = ".png", .size = {750, 750}},
};

// Installed families that draw the game's font files when the asset folders lack them, at
// fontconfig weights (80 regular, 40 extra light); the window back end takes them.
struct FontFileStandIn {
    std::string_view file, family;
    int weight;
};
inline constexpr std::array fontFileStandIns{
    FontFileStandIn{.file = "mplus-2c-regular.ttf", .family = "M PLUS 2", .weight = 80},
    FontFileStandIn{.file = "HelveticaNeueUltraLight.ttf", .family = "sans-serif", .weight = 40},
};

// Used when no row matches (a name that is neither ".jpg" nor ".png").
inline constexpr loom::Size fallbackPlaceholderSize{64, 64};

// The store icons are numbered from 0 ("icon0.png" … "icon6.png").
inline constexpr int numberedPictureCount = 7;

bool nameMatches(const PlaceholderRule& rule, std::string_view name);
// The pictures the rules name outside the house's manifest: every exact name and each
// numbered one.
std::vector<std::string> placeholderRuleNames();
loom::Size placeholderSizeFor(std::string_view name);
loom::PlaceholderLook placeholderLookFor(const loom::Texture& texture);
std::string placeholderCaptionFor(std::string_view name);
// Makes the texture cache size, draw and caption its placeholders by the three above.
void installPlaceholderStyle();
