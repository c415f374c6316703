#pragma once
// Four captioned picture buttons in two rows of two, as the settings menu and the ending lay
// them: 9-slice frames of 250 × 160 in the columns at 1.5/5 and 3.5/5 of the screen width,
// each holding its caption at (125, 45) and its picture at (125, 100).
#include <array>
#include <string>

#include "loom/Button.h"
#include "loom/Label.h"
#include "loom/Sprite.h"
#include "state/Text.h"

namespace screens {

inline constexpr std::size_t captionedGridCells = 4;

struct CaptionedGridLook {
    const char* frame = nullptr;  // the 9-slice picture of every button
    float topRowY = 0;            // centre of the upper row; the lower one is rowStep below
    float rowStep = 0;
    bool shadowedCaptions = false;  // white captions with a shadow, else the label default
};

struct CaptionedCell {
    int tag = 0;
    const char* picture = nullptr;
    text::Pair caption;
};
using CaptionedCells = std::array<CaptionedCell, captionedGridCells>;
using Captions = std::array<std::string, captionedGridCells>;

// The cells' captions in the device language, in cell order.
Captions captionsOf(const CaptionedCells& cells);

struct CaptionedButton {
    loom::Ref<loom::ImageButton> button;
    loom::Ref<loom::Label> caption;
    loom::Ref<loom::Sprite> picture;
};

// Lays the cells in reading order onto parent with these captions (z-order 2, each button
// tagged with its cell's tag and handled by handler) and returns what it made, in order.
std::array<CaptionedButton, captionedGridCells> layCaptionedGrid(loom::Node& parent, const CaptionedCells& cells,
                                                                 const Captions& captions, const CaptionedGridLook& look,
                                                                 const loom::ImageButton::Handler& handler);

}  // namespace screens
