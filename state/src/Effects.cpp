/*
 * Starts sounds by bare name, appending ".mp3"; the looping variant calls stopAll first, the
 * one-shot variant does not.
 */
#include "state/Effects.h"

#include <string>

#include "loom/Director.h"

void playEffect(std::string_view name) { loom::director().sound().play(std::string(name) + ".mp3", false, 1.0f, 0.0f, 1.0f); }

void loopEffect(std::string_view name) {
    loom::SoundPlayer& sound = loom::director().sound();
    sound.stopAll();
    sound.play(std::string(name) + ".mp3", true, 1.0f, 0.0f, 1.0f);
}
