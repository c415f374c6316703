#pragma once
// The sound builder: makes the sounds whose recipes changed since they were last made, on
// every core, into the asset folder.
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "Encode.h"
#include "Synth.h"

namespace sfx {

struct BuildResult {
    int made = 0, upToDate = 0, removed = 0;
    std::vector<std::string> failures;
};

// Makes what is out of date on `threads` threads. A stamp file in outFolder remembers each
// sound's recipe, so that a changed recipe makes it again; a sound made before that no
// recipe makes any more is removed, so that the game does not find it. A recipe with
// problems, or a name given again, is a failure and makes nothing.
// mp3Quality (Encode.h) is part of each stamp: a folder made at another quality is made again.
BuildResult build(std::span<const Sound> sounds, const std::filesystem::path& outFolder, unsigned threads, std::ostream& log,
                  int mp3Quality = desktopMp3Quality);

// The names of `wanted` that no recipe makes.
std::vector<std::string> missing(std::span<const Sound> sounds, const std::vector<std::string>& wanted);

}  // namespace sfx
