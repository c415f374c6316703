#pragma once
#include <memory>

#include "loom/Sound.h"

namespace loom::sdl {

// Sound effects through SDL_mixer. nullptr (with one log line) when no audio device opens.
std::unique_ptr<AudioBackend> openMixerAudio();

#if defined(__EMSCRIPTEN__)
// The page's sound sleeps with a still scene: when nothing plays, the browser's audio context
// is suspended (its mixing call-back alone cost about a percent of a core) until the next
// sound is played. The browser lets a context started at a tap start again without one.
void letPageAudioSleep();
#endif

}  // namespace loom::sdl
