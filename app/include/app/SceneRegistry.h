#pragma once
// Fills the game's SceneLinks with the screens built on top of it. Called once at launch
// (and by tests that play across screens).
void registerSceneLinks();
