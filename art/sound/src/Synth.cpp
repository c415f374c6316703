/*
 * Renders a recipe to samples and brings them to a set loudness. The path runs through make:
 * render plans the onsets of each voice, adds the voices into one mix and low-passes it, then make
 * searches for the gain that reaches the target with the peaks bent under a ceiling. A recipe
 * should pass problems first, as render relies on the rules checked there. The text from describe
 * lets a caller notice a changed recipe. Nothing is shared between calls except constants, so
 * several sounds can be made at once, and the same recipe draws the same random numbers each time.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <utility>

namespace sfx {
namespace {

using std::numbers::pi;
constexpr double rate = sampleRate;
// Kept below half the sample rate, where the tangent in Filter::tune would run off to infinity;
// 19845 Hz at 44.1 kHz.
constexpr double highestHz = 0.45 * rate;
// How long a filter rings on after its voice's envelope ends.
constexpr double ringSeconds = 0.03;
// LAME leaves out what lies above 17 kHz or so; it is left out here before the loudness is
// set, so that the loudness set is the loudness heard.
constexpr double masterLowpassHz = 15000;
// The end of a one-shot, faded so that a ringing filter stops without a click.
constexpr double endFadeSeconds = 0.005;
// Loudness is measured over windows of a tenth of a second, moved on by a hundredth: 4410 and 441
// samples at 44.1 kHz.
constexpr std::size_t windowSamples = sampleRate / 10;
constexpr std::size_t hopSamples = sampleRate / 100;

// The partials of a metal bar, as ratios to its lowest, and their levels.
constexpr double metalRatios[] = {1, 2.756, 5.404, 8.933};
constexpr double metalLevels[] = {1, 0.55, 0.35, 0.2};
// The sum of the levels above, 1 + 0.55 + 0.35 + 0.2, which keeps the metal wave within -1 … 1. It
// must follow any change to them.
constexpr double metalSum = 2.1;

double gainOf(double db) { return std::pow(10.0, db / 20); }
// Silence has no logarithm, so -200 dB stands for it.
double dbOf(double gain) { return gain > 0 ? 20 * std::log10(gain) : -200; }

// SplitMix64: the same numbers on every machine, so the same recipe makes the same file.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A double holds 53 bits exactly, so the top 53 are taken and the result never rounds up to 1.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double signedUnit() { return 2 * unit() - 1; }                           // [-1, 1)
};

// Each voice of each sound has numbers of its own, from its name and place (FNV-1a).
std::uint64_t seedOf(std::string_view name, int voice) {
    // The seed depends on the name, so renaming a sound changes its noise and jitter.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash ^ (static_cast<std::uint64_t>(voice + 1) * 0x9E3779B97F4A7C15ull);
}

// The correction that takes the step out of a saw or square at its jump, so that high notes
// do not fold back into low whistles.
double blep(double phase, double step) {
    // Just after the jump the correction runs from -1 up to 0 within one step, and just before it
    // from 0 up to 1. A saw, which subtracts it, thus passes through 0 at its jump instead of
    // leaping from 1 to -1.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// Makes the raw wave of a voice, one sample a call. Phases are counted in turns and kept in 0 … 1.
// It refers to the voice and the random numbers without owning them, so both must outlive it.
struct Oscillator {
    const Voice& voice;
    Random& random;
    double phase = 0;
    double partials[4] = {};

    Oscillator(const Voice& v, Random& r) : voice(v), random(r) {}

    double next(double hz) {
        const double step = std::min(hz, highestHz) / rate;
        double value = 0;
        switch (voice.wave) {
            case Wave::none: break;
            case Wave::sine: value = std::sin(2 * pi * phase); break;
            case Wave::triangle: value = 1 - 4 * std::abs(phase - 0.5); break;
            case Wave::saw: value = 2 * phase - 1 - blep(phase, step); break;
            case Wave::square: {
                // Shifts the phase so that the falling edge lies at a whole turn, where blep
                // expects a jump: with a duty of 0.25, phase 0.25 gives 1, which wraps to 0.
                const double falling = phase + 1 - voice.duty;
                value = (phase < voice.duty ? 1 : -1) + blep(phase, step) - blep(falling - std::floor(falling), step);
                break;
            }
            case Wave::noise: value = random.signedUnit(); break;
            case Wave::metal:
                // A partial above what the sample rate can carry is left out.
                for (int k = 0; k < 4 && step * metalRatios[k] < 0.45; ++k) {
                    value += metalLevels[k] * std::sin(2 * pi * partials[k]);
                    partials[k] += step * metalRatios[k];
                    partials[k] -= std::floor(partials[k]);
                }
                value /= metalSum;
                break;
        }
        // Advanced only after the value is taken, so the first sample is that of phase 0.
        phase += step;
        phase -= std::floor(phase);
        return value;
    }
};

// Zavalishin's state-variable filter: stays stable and in tune while its cut-off moves.
struct Filter {
    double ic1 = 0, ic2 = 0;
    double cutoff = -1, a1 = 0, a2 = 0, a3 = 0, k = 0;

    // The tangent is costly, so nothing is worked out again while the cut-off stands still. A
    // change of q alone would go unnoticed, which is fine as a filter serves one q throughout. The
    // first call always computes, since no clamped cut-off equals -1.
    void tune(double hz, double q) {
        hz = std::clamp(hz, 10.0, highestHz);
        if (hz == cutoff) return;
        cutoff = hz;
        const double g = std::tan(pi * hz / rate);
        k = 1 / q;
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // The low-pass output, or the high-pass one.
    double run(double in, bool high) {
        const double v3 = in - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return high ? in - k * v1 - v2 : v2;
    }
};

struct Filters {
    const Voice& voice;
    Filter low, high;
    double apply(double in, double t) {
        // The sweep is in octaves a second and moves both cut-offs alike: -2 halves them after
        // half a second. A cut-off of 0 leaves that filter out.
        const double moved = voice.sweep != 0 ? std::exp2(voice.sweep * t) : 1;
        if (voice.lowpass > 0) {
            low.tune(voice.lowpass * moved, voice.q);
            in = low.run(in, false);
        }
        if (voice.highpass > 0) {
            high.tune(voice.highpass * moved, voice.q);
            in = high.run(in, true);
        }
        return in;
    }
};

// A straight rise, a level stretch, then a squared fall: halfway through the decay the level is
// 0.5 × 0.5 = 0.25. An attack or decay of 0 returns or falls through before the division by it.
double envelope(const Voice& v, double t) {
    if (t < v.attack) return t / v.attack;
    t -= v.attack;
    if (t < v.sustain) return 1;
    t -= v.sustain;
    if (t >= v.decay) return 0;
    const double left = 1 - t / v.decay;
    return left * left;
}

// The slide is in octaves a second and the vibrato in semitones either way. The result is
// proportional to pitch, which playContinuous relies on to fit whole cycles into a loop.
double frequencyAt(const Voice& v, double t, double pitch, double vibratoHz) {
    double hz = v.hz * pitch * std::exp2(v.slide * t);
    if (v.vibrato != 0) hz *= std::exp2(v.vibrato * std::sin(2 * pi * vibratoHz * t) / 12);
    return hz;
}

// Swings between 1 - tremolo and 1, so it only ever lowers the level: 0.4 moves between 0.6 and 1,
// starting at 0.8.
double tremoloAt(const Voice& v, double t, double tremoloHz) {
    return v.tremolo != 0 ? 1 - v.tremolo * (0.5 + 0.5 * std::sin(2 * pi * tremoloHz * t)) : 1;
}

bool isContinuous(const Voice& v) { return v.sustain == whole; }

// The length of one onset including the ring of its filters. Both render, to size the mix, and
// playOnset, to fill it, use this one figure, which keeps the writes inside the mix.
std::size_t onsetSamples(const Voice& v) {
    const bool filtered = v.lowpass > 0 || v.highpass > 0;
    return static_cast<std::size_t>(std::lround((v.attack + v.sustain + v.decay + (filtered ? ringSeconds : 0)) * rate));
}

struct Onset {
    double time = 0, pitch = 1, gain = 1;
};

// Lists when a voice starts and how each start varies. With a rate the starts are scattered over
// the loop or the span, at least one of them; otherwise they are counted out with a changing gap.
// The order of the random draws is part of the sound: another order changes every file with jitter
// or scatter.
std::vector<Onset> onsetsOf(const Voice& v, double loop, Random& random) {
    std::vector<Onset> onsets;
    auto add = [&](double time) {
        // Both numbers are drawn even when a jitter is 0, so turning one on leaves the other as it
        // was. The dB jitter and the fade only lower the level, and the fade grows with each onset
        // already listed.
        const double semitones = v.pitchJitter * random.signedUnit();
        const double db = -v.dbJitter * random.unit() - v.fade * static_cast<double>(onsets.size());
        onsets.push_back({.time = time, .pitch = std::exp2(semitones / 12), .gain = gainOf(db)});
    };
    if (v.rate > 0) {
        const double span = loop > 0 ? loop : v.span;
        const long count = std::max(1L, std::lround(v.rate * span));
        for (long i = 0; i < count; ++i) add(v.at + span * random.unit());
    } else {
        double time = v.at, gap = v.every;
        for (int i = 0; i < v.count; ++i) {
            add(time);
            time += gap;
            // For example, count 4, every 0.1 and accel 0.5 start at 0, 0.1, 0.15 and 0.175
            // seconds after at.
            gap *= v.accel;
        }
    }
    return onsets;
}

// One onset added into mix from sample `start`; a loop's (wrap > 0) runs on round its start.
void playOnset(const Voice& v, const Onset& onset, Random& random, std::vector<double>& mix, std::size_t start, std::size_t wrap) {
    Oscillator oscillator(v, random);
    Filters filters{.voice = v, .low = {}, .high = {}};
    const double gain = gainOf(v.db) * onset.gain;
    const double sounding = v.attack + v.sustain + v.decay;
    const std::size_t samples = onsetSamples(v);
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0;
        // Past the envelope's end the filters are fed silence, so that they ring out.
        if (t < sounding) value = oscillator.next(frequencyAt(v, t, onset.pitch, v.vibratoHz)) * envelope(v, t);
        value = filters.apply(value, t) * tremoloAt(v, t, v.tremoloHz);
        const std::size_t at = wrap > 0 ? (start + i) % wrap : start + i;
        mix[at] += gain * value;
    }
}

// A voice that sounds through the whole loop. Its wave and its wobbles turn a whole number of
// times in the loop, its noise repeats each time round, and its filters are run round twice
// so that they start the loop as they end it: the loop joins without a seam.
void playContinuous(const Voice& v, std::uint64_t seed, std::vector<double>& mix) {
    const std::size_t samples = mix.size();
    const double seconds = static_cast<double>(samples) / rate;
    // A wobble of 3.3 Hz in a loop of 2 seconds makes 6.6 turns; it is rounded to 7, so 3.5 Hz.
    // One that is on makes at least one turn.
    auto inWholeTurns = [&](double hz) { return hz > 0 ? std::max(1.0, std::round(hz * seconds)) / seconds : 0.0; };
    const double vibratoHz = inWholeTurns(v.vibratoHz), tremoloHz = inWholeTurns(v.tremoloHz);
    double cycles = 0;
    for (std::size_t i = 0; i < samples; ++i) cycles += frequencyAt(v, static_cast<double>(i) / rate, 1, vibratoHz) / rate;
    // The cycles are counted at the pitch written, then the pitch is nudged to make them whole:
    // 440.6 cycles become 441, a factor of about 1.0009. Below half a cycle rounding would give a
    // pitch of 0, so it is left alone.
    const double pitch = v.wave != Wave::noise && cycles >= 0.5 ? std::round(cycles) / cycles : 1;
    const double gain = gainOf(v.db);
    Filters filters{.voice = v, .low = {}, .high = {}};
    for (int lap = 0; lap < 2; ++lap) {
        // Numbers and oscillator start afresh each lap while the filters, declared outside, keep
        // their state. The first lap only settles them and is not mixed in.
        Random random{seed};
        Oscillator oscillator(v, random);
        for (std::size_t i = 0; i < samples; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double value = filters.apply(oscillator.next(frequencyAt(v, t, pitch, vibratoHz)), t) * tremoloAt(v, t, tremoloHz);
            if (lap == 1) mix[i] += gain * value;
        }
    }
}

// Two sections of a fourth-order Butterworth low-pass; a loop's run round twice, as a
// continuous voice's filters are.
void lowpassMaster(std::vector<double>& mix, bool loop) {
    Filter first, second;
    first.tune(masterLowpassHz, 0.5412);
    second.tune(masterLowpassHz, 1.3066);
    // Kept apart from mix, since the second lap must read the unfiltered samples again.
    std::vector<double> out(mix.size());
    for (int lap = loop ? 0 : 1; lap < 2; ++lap)
        for (std::size_t i = 0; i < mix.size(); ++i) out[i] = second.run(first.run(mix[i], false), false);
    mix = std::move(out);
}

// Leaves samples up to the knee untouched and bends the rest so that they approach the ceiling
// without passing it. With ceiling 1 and knee 0.7, a sample of 1 becomes 0.7 + 0.3 × tanh(1),
// about 0.93.
double limited(double x, double ceiling, double knee) {
    const double size = std::abs(x);
    if (size <= knee) return x;
    return std::copysign(knee + (ceiling - knee) * std::tanh((size - knee) / (ceiling - knee)), x);
}

// Writes only what differs from the default, so a new field in Voice leaves the text of older
// recipes alone. It does need a line in describe, or changes to it go unnoticed.
void field(std::ostringstream& out, const char* name, double value, double usual) {
    if (value != usual) out << ' ' << name << '=' << value;
}

}  // namespace

std::vector<std::string> problems(const Sound& sound) {
    std::vector<std::string> found;
    const std::string name(sound.name);
    auto fault = [&](const std::string& what) { found.push_back(name + ": " + what); };
    // Tabs and newlines separate the entries of the stamp file and slashes would lead out of the
    // folder, so no name may hold them.
    if (!(name.ends_with(".mp3") || name.ends_with(".wav")) || name.find_first_of("/\\\t\n") != std::string::npos)
        fault("is no file name ending in .mp3 or .wav");
    if (sound.loop < 0) fault("has a loop of negative length");
    bool any = false;
    for (int i = 0; i < maxVoices; ++i) {
        const Voice& v = sound.voices[i];
        if (v.wave == Wave::none) continue;
        any = true;
        auto voiceFault = [&](const std::string& what) { fault("voice " + std::to_string(i + 1) + " " + what); };
        if (v.attack < 0 || v.decay < 0 || (v.sustain < 0 && !isContinuous(v))) voiceFault("has a negative time");
        if (v.hz < 0 || v.lowpass < 0 || v.highpass < 0 || v.q <= 0 || v.count < 1 || v.rate < 0 || v.duty <= 0 || v.duty >= 1)
            voiceFault("has a frequency, resonance, count, rate or duty out of range");
        if (isContinuous(v)) {
            if (sound.loop <= 0) voiceFault("sounds through the whole loop, but the sound is no loop");
            if (v.slide != 0 || v.sweep != 0) voiceFault("sounds through the whole loop, so it cannot slide or sweep");
            if (v.wave == Wave::metal) voiceFault("sounds through the whole loop, so it cannot be metal (its partials never meet again)");
            // The checks below add up the length of an onset, which a voice lasting the whole loop
            // does not have.
            continue;
        }
        if (v.rate > 0 && sound.loop <= 0 && v.span <= 0) voiceFault("is scattered at random, so it needs a span");
        if (v.attack + v.sustain + v.decay <= 0) voiceFault("never sounds");
        if (sound.loop > 0 && static_cast<double>(onsetSamples(v)) >= sound.loop * rate) voiceFault("sounds longer than its loop");
    }
    if (!any) fault("has no voice");
    return found;
}

std::vector<float> render(const Sound& sound) {
    const bool loop = sound.loop > 0;
    const std::size_t loopSamples = loop ? static_cast<std::size_t>(std::lround(sound.loop * rate)) : 0;
    struct Planned {
        const Voice* voice;
        std::uint64_t seed;
        std::vector<Onset> onsets;
    };
    std::vector<Planned> planned;
    // A loop has its length fixed and onsets wrap round in it; a one-shot grows to the end of its
    // last onset.
    std::size_t length = loopSamples;
    for (int i = 0; i < maxVoices; ++i) {
        const Voice& v = sound.voices[i];
        if (v.wave == Wave::none) continue;
        Planned voice{.voice = &v, .seed = seedOf(sound.name, i), .onsets = {}};
        if (!isContinuous(v)) {
            Random random{voice.seed ^ 0x5851F42D4C957F2Dull};  // apart from the signal's numbers
            voice.onsets = onsetsOf(v, sound.loop, random);
            if (!loop)
                for (const Onset& onset : voice.onsets) length = std::max(length, static_cast<std::size_t>(std::lround(onset.time * rate)) + onsetSamples(v));
        }
        planned.push_back(std::move(voice));
    }
    std::vector<double> mix(length, 0.0);
    for (const Planned& voice : planned) {
        if (isContinuous(*voice.voice)) {
            playContinuous(*voice.voice, voice.seed, mix);
            continue;
        }
        // One run of numbers for all onsets of the voice, so that repeated noise bursts differ
        // from each other.
        Random random{voice.seed};
        for (const Onset& onset : voice.onsets) {
            const auto start = static_cast<std::size_t>(std::lround(onset.time * rate));
            playOnset(*voice.voice, onset, random, mix, start, loopSamples);
        }
    }
    lowpassMaster(mix, loop);
    if (!loop) {
        const auto fade = std::min(mix.size(), static_cast<std::size_t>(endFadeSeconds * rate));
        // Counts back from the end: the last sample becomes 0 and the one 110 before it is halved,
        // with a fade of 220 samples at 44.1 kHz. An empty mix skips the loop and so the division.
        for (std::size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
    return {mix.begin(), mix.end()};
}

// The RMS level of the loudest window, in dB. With running sums each window costs one subtraction.
// A one-shot shorter than a window is still divided by the full window, so a steady quarter of a
// window reads about 6 dB lower.
double loudness(std::span<const float> samples, bool loop) {
    const std::size_t n = samples.size();
    if (n == 0) return -200;
    // Squares summed from the start; a loop's run on round as far as one window reaches.
    const std::size_t reach = loop ? n + windowSamples : n;
    std::vector<double> summed(reach + 1, 0.0);
    for (std::size_t i = 0; i < reach; ++i) {
        const double x = samples[i % n];
        summed[i + 1] = summed[i] + x * x;
    }
    double loudest = 0;
    for (std::size_t start = 0; start < n; start += hopSamples) {
        const std::size_t end = std::min(start + windowSamples, reach);
        loudest = std::max(loudest, summed[end] - summed[start]);
    }
    return dbOf(std::sqrt(loudest / static_cast<double>(windowSamples)));
}

double peakDb(std::span<const float> samples) {
    float peak = 0;
    for (const float x : samples) peak = std::max(peak, std::abs(x));
    return dbOf(peak);
}

Made make(const Sound& sound) {
    const std::vector<float> raw = render(sound);
    const bool loop = sound.loop > 0;
    const double before = loudness(raw, loop);
    Made made{.samples = raw, .limitedDb = 0};
    // Near silence is returned as it is, since the gain to reach the target would be enormous.
    if (before <= -150) return made;
    const double ceiling = gainOf(peakCeiling), knee = 0.7 * ceiling;
    // Peaks above the knee are bent round under the ceiling, which takes a little from the
    // loudness: the gain is found again until the loudness is on the target.
    double gain = gainOf(loudnessTarget - before);
    for (int round = 0; round < 8; ++round) {
        // Each round starts from the raw samples, so the bending does not pile up.
        for (std::size_t i = 0; i < raw.size(); ++i) made.samples[i] = static_cast<float>(limited(raw[i] * gain, ceiling, knee));
        const double now = loudness(made.samples, loop);
        if (std::abs(now - loudnessTarget) < 0.01) break;
        gain *= gainOf(loudnessTarget - now);
    }
    // How far the highest peak fell short of where the gain alone would have put it: a raw peak of
    // -6 dB with 8 dB of gain would reach 2 dB, so a made peak of -1 dB means 3 dB of limiting.
    made.limitedDb = std::max(0.0, peakDb(raw) + dbOf(gain) - peakDb(made.samples));
    return made;
}

std::string describe(const Sound& sound) {
    // Ten digits, as the usual six would write 440.0001 as 440 and hide the change.
    std::ostringstream out;
    out.precision(10);
    out << "loop=" << sound.loop;
    constexpr Voice usual{};
    for (const Voice& v : sound.voices) {
        if (v.wave == Wave::none) continue;
        out << " | wave=" << static_cast<int>(v.wave);
        field(out, "at", v.at, usual.at);
        field(out, "attack", v.attack, usual.attack);
        field(out, "sustain", v.sustain, usual.sustain);
        field(out, "decay", v.decay, usual.decay);
        field(out, "hz", v.hz, usual.hz);
        field(out, "slide", v.slide, usual.slide);
        field(out, "vibratoHz", v.vibratoHz, usual.vibratoHz);
        field(out, "vibrato", v.vibrato, usual.vibrato);
        field(out, "tremoloHz", v.tremoloHz, usual.tremoloHz);
        field(out, "tremolo", v.tremolo, usual.tremolo);
        field(out, "duty", v.duty, usual.duty);
        field(out, "lowpass", v.lowpass, usual.lowpass);
        field(out, "highpass", v.highpass, usual.highpass);
        field(out, "q", v.q, usual.q);
        field(out, "sweep", v.sweep, usual.sweep);
        field(out, "db", v.db, usual.db);
        field(out, "count", v.count, usual.count);
        field(out, "every", v.every, usual.every);
        field(out, "accel", v.accel, usual.accel);
        field(out, "rate", v.rate, usual.rate);
        field(out, "span", v.span, usual.span);
        field(out, "fade", v.fade, usual.fade);
        field(out, "pitchJitter", v.pitchJitter, usual.pitchJitter);
        field(out, "dbJitter", v.dbJitter, usual.dbJitter);
    }
    return out.str();
}

}  // namespace sfx
