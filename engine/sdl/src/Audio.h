#pragma once
#include <memory>

#include "loom/Sound.h"

namespace loom::sdl {

// Sound effects through SDL_mixer. nullptr (with one log line) when no audio device opens.
std::unique_ptr<AudioBackend> openMixerAudio();

}  // namespace loom::sdl
