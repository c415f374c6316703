// The synthesiser and the sound builder on recipes of the tests' own: pitch and length, loops
// that come round without a seam, one loudness, encoding that gives back what was encoded,
// and making again only what changed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "Decoded.h"
#include "Encode.h"
#include "SoundBuild.h"
#include "Synth.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using enum sfx::Wave;
// A double, so that an instant in seconds times the rate, and a sample count divided by it, keep
// their fractions.
constexpr double rate = sfx::sampleRate;

// Upward zero crossings per second between two instants.
double hzBetween(std::span<const float> x, double from, double to) {
    // The caller must keep both instants inside the sound, because these indexes go straight into
    // x.
    const auto first = static_cast<std::size_t>(from * rate), last = static_cast<std::size_t>(to * rate);
    int crossings = 0;
    // Starts one past the first sample because each step compares a sample with the one before it.
    // A sample of exactly 0 counts as positive, so a run of minus, 0, plus is one crossing and not
    // two.
    for (std::size_t i = first + 1; i < last; ++i)
        if (x[i - 1] < 0 && x[i] >= 0) ++crossings;
    // The count is whole, so over the 0.4 s the test measures one crossing is worth 2.5 Hz: a 441
    // Hz tone makes 176.4 turns and reads as 440 or 442.5.
    return crossings / (to - from);
}

struct PitchCase {
    const char* what;
    sfx::Voice voice;
    // The window opens after the 0.01 s attack and closes where the sustain ends, at 0.01 + 0.5 =
    // 0.51 s, so the decay stays out of the count.
    double expectedHz;  // on average from 0.11 s to 0.51 s
};

// The slide's expected value is the mean of 400 · 2^t over the window, which is its integral
// divided by 0.4 s: about 497 Hz. The second of the two onsets starts at 0.6 s, after the window
// has closed, so its phase cannot disturb the count.
TEST(Synth, AVoiceSoundsAtItsPitchForAsLongAsItsEnvelope) {
    // clang-format off: a table laid out by hand
    const PitchCase cases[] = {
        {"sine", {.wave = sine, .attack = 0.01, .sustain = 0.5, .decay = 0.01, .hz = 441}, 441},
        {"triangle", {.wave = triangle, .attack = 0.01, .sustain = 0.5, .decay = 0.01, .hz = 220}, 220},
        {"saw", {.wave = saw, .attack = 0.01, .sustain = 0.5, .decay = 0.01, .hz = 330}, 330},
        {"square", {.wave = square, .attack = 0.01, .sustain = 0.5, .decay = 0.01, .hz = 550, .duty = 0.3}, 550},
        {"a slide of an octave a second", {.wave = sine, .attack = 0.01, .sustain = 0.5, .decay = 0.01, .hz = 400, .slide = 1}, 400 * (std::exp2(0.51) - std::exp2(0.11)) / (0.4 * std::numbers::ln2)},
        {"the first of two onsets", {.wave = sine, .attack = 0.01, .sustain = 0.5, .decay = 0.01, .hz = 300, .count = 2, .every = 0.6}, 300},
    };
    // clang-format on
    for (const PitchCase& c : cases) {
        const sfx::Sound sound{.name = "t.wav", .voices = {c.voice}};
        const std::vector<float> x = sfx::render(sound);
        const double onsetSeconds = c.voice.attack + c.voice.sustain + c.voice.decay;
        // The last onset starts every · (count - 1) after the first and then runs its full
        // envelope: with two onsets 0.6 s apart that is 0.6 + 0.52 = 1.12 s.
        const double seconds = c.voice.every * (c.voice.count - 1) + onsetSeconds;
        // A sample and a half of tolerance leaves room for rounding the length to whole samples,
        // either way.
        EXPECT_NEAR(static_cast<double>(x.size()) / rate, seconds, 1.5 / rate) << c.what;
        // Two per cent is wider than the step of one crossing: at 220 Hz it allows 4.4 Hz against
        // 2.5.
        EXPECT_NEAR(hzBetween(x, 0.11, 0.51), c.expectedHz, c.expectedHz * 0.02) << c.what;
    }
}

// Also used by the loudness test below, where a sound may have no loop.
struct LoopCase {
    const char* what;
    sfx::Sound sound;
};

// Low-passed, so that a seam would be a step far larger than any inside the loop.
TEST(Synth, ALoopComesRoundWithoutASeam) {
    // A whole-loop voice has no end of its own, so its last sample has to lead into its first. At
    // 441.37 Hz a loop of 1 s would leave 0.37 of a turn over, which is the kind of mismatch these
    // cases provoke.
    constexpr double whole = sfx::whole;
    // clang-format off: a table laid out by hand
    const LoopCase cases[] = {
        {"a tone whose pitch is no whole number of turns in the loop", {.name = "a.wav", .loop = 1, .voices = {{.wave = sine, .sustain = whole, .hz = 441.37}}}},
        {"a tone with vibrato and tremolo of no whole number of turns", {.name = "b.wav", .loop = 1.3, .voices = {{.wave = triangle, .sustain = whole, .hz = 203.3, .vibratoHz = 5.3, .vibrato = 2, .tremoloHz = 3.1, .tremolo = 0.6}}}},
        {"low-passed noise", {.name = "c.wav", .loop = 1, .voices = {{.wave = noise, .sustain = whole, .lowpass = 300, .q = 2}}}},
        {"a resonant saw through both filters", {.name = "d.wav", .loop = 2, .voices = {{.wave = saw, .sustain = whole, .hz = 61, .lowpass = 900, .highpass = 700, .q = 5}}}},
        {"grains scattered over the loop", {.name = "e.wav", .loop = 1, .voices = {{.wave = sine, .attack = 0.05, .decay = 0.3, .hz = 300, .lowpass = 800, .rate = 8}}}},
        {"onsets running past the end", {.name = "f.wav", .loop = 1, .voices = {{.wave = sine, .at = 0.63, .attack = 0.05, .sustain = 0.2, .decay = 0.2, .hz = 210, .count = 3, .every = 0.3}}}},
        {"all at once", {.name = "g.wav", .loop = 2, .voices = {{.wave = sine, .sustain = whole, .hz = 97.1, .tremoloHz = 0.7, .tremolo = 0.5}, {.wave = noise, .sustain = whole, .lowpass = 200}, {.wave = triangle, .attack = 0.02, .decay = 0.2, .hz = 150, .lowpass = 600, .rate = 5, .pitchJitter = 3}}}},
    };
    // clang-format on
    for (const LoopCase& c : cases) {
        // The message is built only when the assertion fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(sfx::problems(c.sound).empty()) << c.what << ": " << sfx::problems(c.sound).front();
        const std::vector<float> x = sfx::render(c.sound);
        // Rounded rather than cut off, since a product such as 1.3 · rate may come out a hair
        // below the whole number it stands for.
        ASSERT_EQ(x.size(), static_cast<std::size_t>(std::lround(c.sound.loop * rate))) << c.what;
        EXPECT_LE(seamStep(x), largestStep(x)) << c.what;
        // Silence would pass the seam check with 0 against 0, so the loop must also be seen to
        // move.
        EXPECT_GT(largestStep(x), 0) << c.what;
    }
}

TEST(Synth, LoudnessIsTheRmsOfTheLoudestTenthOfASecond) {
    // Inside this test the name sine is the vector and hides the wave of that name. The burst
    // lasts a twentieth of a second, half of the loudness window.
    std::vector<float> sine(sfx::sampleRate), burst(sfx::sampleRate / 20);
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) / rate));
    for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = sine[i];
    // A sine of amplitude 1 has an RMS of 1/√2, and 20 · log10(0.7071) is -3.01 dB.
    EXPECT_NEAR(sfx::loudness(sine, false), -3.01, 0.01);
    // The burst fills half the window, so the mean square falls from 0.5 to 0.25 and the RMS to
    // 0.5, which is -6.02 dB.
    EXPECT_NEAR(sfx::loudness(burst, false), -6.02, 0.02) << "a sound shorter than the window is heard with the silence after it";
    // Taken as a loop, the same samples fill the window twice over and no silence dilutes them.
    EXPECT_NEAR(sfx::loudness(burst, true), -3.01, 0.02) << "a loop's window runs on round";
    EXPECT_NEAR(sfx::peakDb(burst), 0, 0.01);
}

// The voice levels set here run from -40 to 20 dB, so equal results can only come from the
// levelling in make. The click is the hard case: its energy fills little of the window, so
// reaching the target pushes its peaks up against the ceiling.
TEST(Synth, EverySoundIsBroughtToOneLoudnessUnderTheCeiling) {
    // clang-format off: a table laid out by hand
    const LoopCase cases[] = {
        {"a quiet hum", {.name = "q.wav", .voices = {{.wave = sine, .attack = 0.1, .sustain = 0.5, .decay = 0.2, .hz = 120, .db = -40}}}},
        {"a loud square", {.name = "l.wav", .voices = {{.wave = square, .sustain = 0.3, .hz = 800, .db = 20}}}},
        {"a click", {.name = "c.wav", .voices = {{.wave = noise, .attack = 0.0005, .decay = 0.02, .highpass = 2000}}}},
        {"a noise loop", {.name = "n.wav", .loop = 2, .voices = {{.wave = noise, .sustain = sfx::whole, .lowpass = 2000}}}},
        {"a few knocks", {.name = "k.wav", .voices = {{.wave = sine, .decay = 0.06, .hz = 200, .slide = -1, .count = 4, .every = 0.2}}}},
    };
    // clang-format on
    for (const LoopCase& c : cases) {
        const sfx::Made made = sfx::make(c.sound);
        // Loops are measured with the window running round, one-shots with silence after them.
        EXPECT_NEAR(sfx::loudness(made.samples, c.sound.loop > 0), sfx::loudnessTarget, 0.05) << c.what;
        EXPECT_LE(sfx::peakDb(made.samples), sfx::peakCeiling + 0.01) << c.what;
        // Without this bound a sound could meet both checks above by being flattened heavily.
        EXPECT_LE(made.limitedDb, sfx::maxLimiting) << c.what;
    }
}

struct ProblemCase {
    const char* what;
    sfx::Sound sound;
};

// Each recipe breaks one rule, and exactly one problem is expected, so a fault that is reported
// twice or sets off a second complaint fails as well.
TEST(Synth, ARecipeThatCannotBeMadeSaysWhy) {
    constexpr double whole = sfx::whole;
    // clang-format off: a table laid out by hand
    const ProblemCase cases[] = {
        {"no file name of a format", {.name = "beep", .voices = {{.wave = sine}}}},
        {"no voice", {.name = "silent.mp3"}},
        {"a whole-loop voice in a one-shot", {.name = "a.mp3", .voices = {{.wave = sine, .sustain = whole}}}},
        {"a whole-loop voice that slides", {.name = "b.mp3", .loop = 1, .voices = {{.wave = sine, .sustain = whole, .slide = 1}}}},
        {"a whole-loop metal", {.name = "c.mp3", .loop = 1, .voices = {{.wave = metal, .sustain = whole}}}},
        {"an onset longer than its loop", {.name = "d.mp3", .loop = 0.5, .voices = {{.wave = sine, .sustain = 1}}}},
        {"scattered with no span", {.name = "e.mp3", .voices = {{.wave = sine, .rate = 10}}}},
        {"a duty of none", {.name = "f.mp3", .voices = {{.wave = square, .duty = 0}}}},
    };
    // clang-format on
    for (const ProblemCase& c : cases) EXPECT_EQ(sfx::problems(c.sound).size(), 1u) << c.what;
    // Shows that the recipes above fail for their faults and not for the fields they leave out: a
    // voice with nothing but a wave is accepted.
    EXPECT_TRUE(sfx::problems({.name = "fine.mp3", .voices = {{.wave = sine}}}).empty());
}

TEST(Encode, AnMp3DecodesToExactlyTheSamplesEncodedAndAWavToTheSameSixteenBits) {
    // An odd length, so that no frame boundary hides padding.
    std::vector<float> tone(22051);
    // At half of full scale the tone leaves the lossy encoding room to overshoot without clipping.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) / rate));
    const TempFolder folder;
    for (const char* name : {"tone.mp3", "tone.wav"}) {
        std::string error;
        const std::string bytes = sfx::encode(name, tone, error);
        ASSERT_EQ(error, "") << name;
        writeBytes(folder / name, bytes);
        const Decoded decoded = decodeSound(folder / name);
        ASSERT_EQ(decoded.error, "") << name;
        // Must stop the test here, since the loop below reads the decoded samples at the tone's
        // own indexes.
        ASSERT_EQ(decoded.samples.size(), tone.size()) << name << ": an encoder's delay or padding would loop as a gap";
        // error2 and signal2 are sums of squares, hence 10 and not 20 before the logarithm below:
        // -30 dB means the error has less than a thousandth of the signal's power.
        double error2 = 0, signal2 = 0, worst = 0;
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double difference = decoded.samples[i] - tone[i];
            error2 += difference * difference;
            signal2 += static_cast<double>(tone[i]) * tone[i];
            worst = std::max(worst, std::abs(difference));
        }
        // One step of a 16-bit sample is 1/32768, which is all that rounding may cost a WAV.
        if (std::string(name).ends_with(".wav")) EXPECT_LE(worst, 1.0 / 32768) << name;
        else EXPECT_LT(10 * std::log10(error2 / signal2), -30) << name << ": the error against the signal, in dB";
    }
}

// The page's copy is encoded at a smaller quality: fewer bytes, the same samples still come
// back (a loop stays seamless); a quality outside LAME's 0 … 9 is refused with a reason.
TEST(Encode, ASmallerMp3QualityGivesFewerBytesOfTheSameLengthAndOneOutsideLamesRangeIsRefused) {
    std::vector<float> tone(22051);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) / rate));
    const TempFolder folder;
    std::string error;
    const std::string desktop = sfx::encode("tone.mp3", tone, error);
    ASSERT_EQ(error, "");
    // LAME counts quality downwards, 0 being the best, so a higher number asks for a smaller file.
    const std::string page = sfx::encode("tone.mp3", tone, error, 6);
    ASSERT_EQ(error, "");
    EXPECT_LT(page.size(), desktop.size());
    writeBytes(folder / "page.mp3", page);
    const Decoded decoded = decodeSound(folder / "page.mp3");
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.samples.size(), tone.size());
    // The nearest values outside either end of the range.
    for (const int quality : {-1, 10}) {
        SCOPED_TRACE(quality);
        // A refusal shows in two ways: the returned bytes are empty and the reason is in error.
        EXPECT_EQ(sfx::encode("tone.mp3", tone, error, quality), "");
        EXPECT_NE(error.find("MP3 quality"), std::string::npos) << error;
    }
}

// GoogleTest makes a new fixture for each test, so a test starts with a fresh folder, while the
// builds within one test share it and find what the earlier ones left.
class SoundBuilder : public ::testing::Test {
protected:
    sfx::BuildResult build(std::span<const sfx::Sound> sounds) {
        // The log goes to a stream dropped on return; the tests judge by the result and the files.
        std::ostringstream log;
        return sfx::build(sounds, folder.path(), 2, log);
    }
    TempFolder folder;
};

// clang-format off: a table laid out by hand
constexpr sfx::Sound twoSounds[] = {
    {.name = "beep.mp3", .voices = {{.wave = square, .sustain = 0.05, .hz = 2000}}},
    {.name = "hum.wav", .loop = 1, .voices = {{.wave = sine, .sustain = sfx::whole, .hz = 100}}},
};
// Differs from twoSounds in the pitch of the beep alone.
constexpr sfx::Sound oneChanged[] = {
    {.name = "beep.mp3", .voices = {{.wave = square, .sustain = 0.05, .hz = 2100}}},
    {.name = "hum.wav", .loop = 1, .voices = {{.wave = sine, .sustain = sfx::whole, .hz = 100}}},
};
constexpr sfx::Sound oneLeft[] = {
    {.name = "beep.mp3", .voices = {{.wave = square, .sustain = 0.05, .hz = 2100}}},
};
// The first recipe is sound, the second takes its name again, and the third asks for a whole-loop
// voice without a loop.
constexpr sfx::Sound faulty[] = {
    {.name = "beep.mp3", .voices = {{.wave = square, .sustain = 0.05, .hz = 2100}}},
    {.name = "beep.mp3", .voices = {{.wave = sine}}},
    {.name = "drone.mp3", .voices = {{.wave = saw, .sustain = sfx::whole}}},
};
// clang-format on

TEST_F(SoundBuilder, MakesOnlyWhatChangedAndRemovesWhatNoRecipeMakesAnyMore) {
    EXPECT_EQ(build(twoSounds).made, 2);
    EXPECT_TRUE(fs::exists(folder / "beep.mp3") && fs::exists(folder / "hum.wav"));
    const sfx::BuildResult again = build(twoSounds);
    EXPECT_EQ(again.made, 0);
    EXPECT_EQ(again.upToDate, 2);
    EXPECT_EQ(build(oneChanged).made, 1) << "only the changed recipe";
    // The recipe stays the same here, so the builder has to notice that the output itself is
    // missing.
    fs::remove(folder / "hum.wav");
    EXPECT_EQ(build(oneChanged).made, 1) << "a file deleted by hand is made again";
    // The hum has left the list but its file is still in the folder from the build before.
    const sfx::BuildResult fewer = build(oneLeft);
    EXPECT_EQ(fewer.removed, 1);
    EXPECT_FALSE(fs::exists(folder / "hum.wav"));
}

TEST_F(SoundBuilder, ARecipeWithAProblemOrANameGivenAgainIsAFailureAndMakesNothing) {
    const sfx::BuildResult result = build(faulty);
    // The first beep is still made: a later recipe's failure does not stop the good ones.
    EXPECT_EQ(result.made, 1);
    // An assertion, because the next lines index into the list.
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_NE(result.failures[0].find("beep.mp3"), std::string::npos);
    EXPECT_NE(result.failures[1].find("drone.mp3"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "drone.mp3"));
}

}  // namespace
