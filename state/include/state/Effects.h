#pragma once
// Sound effects by bare name: "<name>.mp3" at normal pitch, centred, full gain. The scene
// classes' PlaySE operations and the menus' click all play through here.
#include <string_view>

void playEffect(std::string_view name);
// Stops every effect first, then loops this one.
void loopEffect(std::string_view name);
