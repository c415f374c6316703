#pragma once
// Where a player taps the game's own controls, in design units of the screen (origin lower
// left): the centres of the bottom-bar buttons, the inventory slots, the item close-up's
// picture and close button, and the how-to layer's close button. The driver's scripts
// (scripts/walkthrough.txt names them in its header) and the prover tap these points; a test
// holds each to the control laid there.
#include "game/BXGame.h"
#include "loom/Geometry.h"

namespace screen_points {

inline constexpr loom::Vec2 turnLeft{60, 145};
inline constexpr loom::Vec2 back{320, 150};
inline constexpr loom::Vec2 turnRight{580, 145};
// Slot i (0 to inventorySlotCount - 1): the slots stand at sevenths of the screen's width.
constexpr loom::Vec2 slot(int i) { return {static_cast<float>(i + 1) * 640 / 7 + 45, 905}; }
inline constexpr loom::Vec2 closeUpPicture{320, 460};
inline constexpr loom::Vec2 closeUpClose{536, 186};
inline constexpr loom::Vec2 howToClose{576, 922};

}  // namespace screen_points
