#pragma once
#include <optional>
#include <string>

#include "loom/Particles.h"

namespace loom::sdl {

// Reads a particle file in the property-list format of 2D particle editors (XML or binary).
// Keys that are absent keep the engine's defaults; nullopt when the file is no dictionary.
std::optional<ParticleSettings> readParticleFile(const std::string& path);

}  // namespace loom::sdl
