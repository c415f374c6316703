#pragma once
#include "loom/Node.h"

// The first screen while the launch has no loading scene to run: the game's name and a
// START button into the game.
loom::Ref<loom::Scene> createStandInScene();

// Measures the screen and builds the game scene.
loom::Ref<loom::Scene> createGameSceneMeasured();
