#pragma once
// A made sound as the file the game reads: MP3 through LAME, or 16-bit PCM WAV; mono 44.1 kHz.
#include <span>
#include <string>
#include <string_view>

namespace sfx {

// The file's bytes for a name ending in ".mp3" or ".wav"; empty, with the reason in error,
// when it cannot be encoded. An MP3 carries LAME's tag of the encoder's delay and padding,
// so that a decoder gives back exactly the samples encoded and a loop stays seamless.
// mp3Quality: LAME's variable bit rate quality, 0 (best) … 9 (smallest); the page's copy,
// which is downloaded, takes a smaller one (tg_sound --mp3-quality).
inline constexpr int desktopMp3Quality = 2;
std::string encode(std::string_view name, std::span<const float> samples, std::string& error, int mp3Quality = desktopMp3Quality);

// Bumped when the encoding changes, so that every file is encoded again.
inline constexpr std::string_view encodingVersion = "mp3 q2, wav s16";

}  // namespace sfx
