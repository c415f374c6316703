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

// Parsed, a binary property list can be far bigger than its bytes: an array may refer to the
// same object many times, and the parser copies it for every reference. Files whose parse
// would make more objects, or more bytes of strings and data, than these are refused.
inline constexpr std::uint64_t particleFileObjectLimit = 10000;
inline constexpr std::uint64_t particleFileExpandedByteLimit = std::uint64_t{1024} * 1024;

// A particle is drawn as a square of its size, and the software renderer makes a picture of
// the whole square for each one: a size of 100000 units asks 40 GB a particle. A file's sizes
// and their variances (either way) are each kept within half of this, so no particle is
// larger (the house's are under 100 units).
inline constexpr float particleSizeLimit = 2048;

// Reads a particle file in the property-list format of 2D particle editors (XML or binary).
// Keys that are absent keep the engine's defaults, and sizes are kept within
// particleSizeLimit; nullopt (said why) when the file is no dictionary, is over the size,
// nesting or expansion limits, or holds a string with a NUL byte or that is not UTF-8.
std::optional<ParticleSettings> readParticleFile(const std::string& path);

}  // namespace loom::sdl
