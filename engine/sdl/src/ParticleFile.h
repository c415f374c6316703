#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "loom/Particles.h"

namespace loom::sdl {

// An editor's particle file is a few kilobytes; a bigger one is refused before it is read.
inline constexpr std::uintmax_t particleFileByteLimit = std::uintmax_t{1024} * 1024;
// It holds one dictionary of numbers and strings. The parser recurses for every level of
// nesting, and so does its clean-up, so a file nested deeper is refused before it is parsed.
inline constexpr int particleFileNestingLimit = 16;

// Reads a particle file in the property-list format of 2D particle editors (XML or binary).
// Keys that are absent keep the engine's defaults; nullopt (said why) when the file is no
// dictionary, or is over the size or nesting limit.
std::optional<ParticleSettings> readParticleFile(const std::string& path);

}  // namespace loom::sdl
