#pragma once
// Process-wide values shared by every screen: screen metrics and the last play-time text.
#include <string>

#include "loom/Geometry.h"

// Room pictures are authored at 750 pixels per 640 design units.
inline constexpr float scaleRate = 640.0f / 750.0f;
inline constexpr float scaleRev = 750.0f / 640.0f;

// The visible size in design units; zero until the loading scene measures the screen.
extern loom::Size winSize;
// Height kept free at the top for the banner: 100 on a tall screen, else 0.
extern int headerAdheight;
// The last formatted play time (also saved under "playtime").
extern std::string playtime;
// Seconds of play, advanced every frame by the game scene.
extern float playSecond;
