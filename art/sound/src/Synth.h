#pragma once
// The synthesiser the game's sounds are made with. A sound is a few voices; a voice is an
// oscillator or noise through a low-pass and a high-pass filter, shaped by an envelope, and
// heard once, repeated, or scattered at random. Every sound is brought to one loudness.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sfx {

inline constexpr int sampleRate = 44100;

enum class Wave {
    none,  // an unused voice, so that a recipe names only the voices it has
    sine,
    triangle,
    saw,
    square,
    noise,  // white
    metal   // a few inharmonic partials, as a struck bar or sheet rings
};

// A sustain lasting the whole loop: the voice sounds without a break, and comes round to
// where it started at the loop's end.
inline constexpr double whole = -1;

struct Voice {
    Wave wave = Wave::none;
    double at = 0;  // s: the first onset
    // The envelope of one onset, in seconds: a straight rise, a hold, then a fall that
    // curves down as a struck thing's does.
    double attack = 0.002, sustain = 0, decay = 0.1;
    double hz = 440;                    // the start frequency (noise has none)
    double slide = 0;                   // octaves per second
    double vibratoHz = 0, vibrato = 0;  // semitones
    double tremoloHz = 0, tremolo = 0;  // 0..1
    double duty = 0.5;                  // of a square
    double lowpass = 0, highpass = 0;   // Hz, 0 for none
    double q = 0.707;                   // the resonance of both filters
    double sweep = 0;                   // octaves per second that both cut-offs move
    double db = 0;                      // the voice's level against the others'
    // The onsets: count of them, every s apart, each gap accel times the one before...
    int count = 1;
    double every = 0, accel = 1;
    // ...or, where rate is given, rate per second at random over span s (a loop: over the loop).
    double rate = 0, span = 0;
    double fade = 0;         // dB quieter each onset than the one before
    double pitchJitter = 0;  // semitones up or down at random, each onset
    double dbJitter = 0;     // dB down at random, each onset
};

inline constexpr int maxVoices = 5;

// The name is the file the game asks for: ".mp3" is encoded as MP3, ".wav" as WAV.
struct Sound {
    std::string_view name;
    double loop = 0;  // s: a loop this long; 0: a one-shot as long as its voices sound
    Voice voices[maxVoices] = {};
};

// What every sound is brought to: the RMS of its loudest 100 ms, and the highest peak.
inline constexpr double loudnessTarget = -18;  // dBFS
inline constexpr double peakCeiling = -1;      // dBFS
// A sound whose peaks had to be pressed down further than this to reach the loudness is
// too spiky for its level: its recipe should give it more body.
inline constexpr double maxLimiting = 6;  // dB

// What is wrong with a recipe, one line each; empty when it can be made.
std::vector<std::string> problems(const Sound& sound);

// The voices mixed, before the loudness is set. A loop comes round: its last sample leads
// into its first as any sample leads into the next.
std::vector<float> render(const Sound& sound);

// dBFS: the RMS of the loudest 100 ms window (a loop's windows wrap round).
double loudness(std::span<const float> samples, bool loop);
double peakDb(std::span<const float> samples);

struct Made {
    std::vector<float> samples;
    double limitedDb = 0;  // how far the highest peak was pressed down
};
// The sound rendered and brought to the loudness target under the peak ceiling.
Made make(const Sound& sound);

// Every parameter of the recipe in one line: a changed line means a changed sound.
std::string describe(const Sound& sound);

}  // namespace sfx
