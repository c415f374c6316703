#pragma once
// Every sound the game can play, as the recipe it is made from (recipes/Sounds.cpp).
#include <span>

#include "Synth.h"

namespace sfx {

std::span<const Sound> allSounds();

}  // namespace sfx
