#pragma once
#include "loom/Node.h"

// The first screen while the launch has no loading scene to run: the game's name and,
// when the game scene is built in, a START button into it.
loom::Ref<loom::Scene> createStandInScene();

// Measures the screen and builds the game scene; nullptr when this build has none.
loom::Ref<loom::Scene> createGameSceneMeasured();
