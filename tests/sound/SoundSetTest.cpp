// The game's sounds as the build makes them: every sound the game can ask for has a recipe
// and is built, decodes as the game decodes it, is mono 44.1 kHz, short and at the one
// loudness, and every loop the game plays joins its end to its start without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "Decoded.h"
#include "HouseWalk.h"
#include "Sounds.h"
#include "Synth.h"
#include "TempFolder.h"
#include "app/BXLoad.h"

namespace {

namespace fs = std::filesystem;
constexpr double rate = sfx::sampleRate;

struct Asked {
    std::set<std::string> files;  // every sound file the game can ask for
    std::set<std::string> loops;  // those it loops
    int played = 0;               // sounds the walkthrough asked for
    std::string walkError;
};

// The game names a sound by its bare name and plays "<name>.mp3" (state/Effects.cpp).
std::string fileOf(const std::string& name) { return name + ".mp3"; }

// Every name the game's sources hand to a sound call or write into a sound field, with the
// named constants of the same file looked up.
void scanSources(Asked& asked) {
    static const std::regex comment("//[^\n]*");
    static const std::regex constant(R"re(constexpr\s+const\s+char\s*\*\s*(\w+)\s*=\s*"([^"]*)")re");
    static const std::regex call(R"re(\b(PlaySE|PlaySELoop|playEffect|loopEffect|sound|soundLoop)\(\s*(?:"([^"]*)"|(\w+))\s*\))re");
    static const std::regex field(R"re(\b(sound|loop|stepSound)\s*=\s*(?:"([^"]*)"|(\w+))\s*[,;}])re");
    for (const char* folder : {"app", "desktop", "game", "screens", "state"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(TG_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            const std::string text = std::regex_replace(readBytes(entry.path()), comment, "");
            std::map<std::string, std::string> constants;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it) constants[(*it)[1]] = (*it)[2];
            auto take = [&](const std::smatch& match, bool looped) {
                const std::string name = match[2].matched ? match[2].str() : constants[match[3].str()];
                if (name.empty()) return;  // a variable passed on, not a name
                asked.files.insert(fileOf(name));
                if (looped) asked.loops.insert(fileOf(name));
            };
            for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
                const std::string function = (*it)[1];
                take(*it, function == "PlaySELoop" || function == "loopEffect" || function == "soundLoop");
            }
            for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it) take(*it, (*it)[1] == "loop");
        }
}

// Every sound the walkthrough asks for, as the game's sound player records it.
void walkThrough(Asked& asked) {
    const ScriptRun run = playScript(walkthroughScriptPath(), loom::Language::english);
    if (run.status != 0) asked.walkError = run.err;
    static const std::regex played(R"re("(play|loop) ([^"]+)")re");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), played); it != std::sregex_iterator(); ++it) {
        ++asked.played;
        asked.files.insert((*it)[2]);
        if ((*it)[1] == "loop") asked.loops.insert((*it)[2]);
    }
}

const Asked& asked() {
    static const Asked gathered = [] {
        Asked asked;
        for (const std::string_view name : preloadedSounds) asked.files.emplace(name);
        scanSources(asked);
        walkThrough(asked);
        return asked;
    }();
    return gathered;
}

// The header of the file's first frame (LAME's tag frame): MPEG-1 layer III, 44.1 kHz, mono.
bool isMonoMp3At44k(const std::string& bytes) {
    if (bytes.size() < 4) return false;
    const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    return byte(0) == 0xFF && (byte(1) & 0xFE) == 0xFA && ((byte(2) >> 2) & 3) == 0 && (byte(3) >> 6) == 3;
}

bool isMonoWavAt44k(const std::string& bytes) {
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0) return false;
    const auto byte = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    return (byte(22) | byte(23) << 8) == 1 && (byte(24) | byte(25) << 8 | byte(26) << 16) == 44100;
}

// The one-shots allowed longer than the rest, and why.
// clang-format off: a table laid out by hand
const std::map<std::string, double> longOneShots = {
    {"Drone52s.mp3", 5.2},  // the drone's flight lasts from 0.1 s to 5.2 s of its event
};
// clang-format on
constexpr double longestOneShot = 3;
constexpr double shortestLoop = 2, longestLoop = 4;
constexpr double loudnessTolerance = 0.5;  // dB, after encoding and decoding

TEST(SoundSet, EverySoundTheGameCanAskForHasARecipeAndEveryRecipeIsAskedFor) {
    ASSERT_EQ(asked().walkError, "");
    EXPECT_GT(asked().played, 100) << "the walkthrough plays sounds";
    std::set<std::string> recipes;
    for (const sfx::Sound& sound : sfx::allSounds()) recipes.emplace(sound.name);
    std::string lacking, unasked;
    for (const std::string& file : asked().files)
        if (!recipes.contains(file)) lacking += " " + file;
    for (const std::string& recipe : recipes)
        if (!asked().files.contains(recipe)) unasked += " " + recipe;
    EXPECT_EQ(lacking, "") << "the game asks for these, and no recipe makes them";
    EXPECT_EQ(unasked, "") << "recipes of names the game never asks for (a misspelt name?)";
}

TEST(SoundSet, EveryRecipeIsBuiltAndDecodesAsTheGameDecodesItMonoShortAndAtOneLoudness) {
    std::string report;
    int oneShots = 0, underASecond = 0;
    for (const sfx::Sound& sound : sfx::allSounds()) {
        const std::string name(sound.name);
        const fs::path file = fs::path(TG_ART_DIR) / name;
        auto fault = [&](const std::string& what) { report.append("  ").append(name).append(": ").append(what).append("\n"); };
        const std::string bytes = readBytes(file);
        if (!(name.ends_with(".mp3") ? isMonoMp3At44k(bytes) : isMonoWavAt44k(bytes))) fault("not mono 44.1 kHz " + file.extension().string());
        const Decoded decoded = decodeSound(file);
        if (!decoded.error.empty()) {
            fault(decoded.error);
            continue;
        }
        const bool loop = sound.loop > 0;
        const std::size_t made = sfx::make(sound).samples.size();
        if (decoded.samples.size() != made) fault(std::to_string(decoded.samples.size()) + " samples decoded of " + std::to_string(made) + " made");
        const double seconds = static_cast<double>(decoded.samples.size()) / rate;
        if (loop && (seconds < shortestLoop || seconds > longestLoop)) fault("a loop of " + std::to_string(seconds) + " s");
        if (!loop) {
            const auto allowed = longOneShots.find(name);
            if (seconds > (allowed != longOneShots.end() ? allowed->second : longestOneShot)) fault(std::to_string(seconds) + " s long");
            ++oneShots;
            if (seconds < 1) ++underASecond;
        }
        const double loudness = sfx::loudness(decoded.samples, loop);
        if (std::abs(loudness - sfx::loudnessTarget) > loudnessTolerance) fault("loudness " + std::to_string(loudness) + " dBFS");
        if (sfx::peakDb(decoded.samples) > -0.1) fault("clips");
    }
    EXPECT_EQ(report, "") << "in " << TG_ART_DIR << ":\n"
                          << report;
    EXPECT_GE(underASecond * 4, oneShots * 3) << "most one-shots last under a second";
}

TEST(SoundSet, EveryLoopTheGamePlaysIsALoopAndJoinsItsEndToItsStartWithoutAClick) {
    ASSERT_FALSE(asked().loops.empty());
    std::set<std::string> loopRecipes;
    for (const sfx::Sound& sound : sfx::allSounds())
        if (sound.loop > 0) loopRecipes.emplace(sound.name);
    EXPECT_EQ(loopRecipes, asked().loops) << "the recipes that are loops are the sounds the game loops";
    const auto window = static_cast<std::size_t>(0.2 * rate);
    const auto seamWindow = static_cast<std::size_t>(0.005 * rate);
    // The energy of sample-to-sample steps in a short window: where a click would show.
    auto roughness = [&](std::span<const float> x, std::size_t from) {
        double sum = 0;
        for (std::size_t i = 0; i < seamWindow; ++i) {
            const double step = x[(from + i + 1) % x.size()] - x[(from + i) % x.size()];
            sum += step * step;
        }
        return sum;
    };
    for (const std::string& name : asked().loops) {
        const Decoded decoded = decodeSound(fs::path(TG_ART_DIR) / name);
        ASSERT_EQ(decoded.error, "") << name;
        const std::vector<float>& x = decoded.samples;
        ASSERT_GT(x.size(), 2 * window) << name;
        EXPECT_LE(seamStep(x), largestStep(x)) << name;
        double roughest = 0;
        for (std::size_t from = seamWindow; from + 2 * seamWindow < x.size(); from += seamWindow) roughest = std::max(roughest, roughness(x, from));
        EXPECT_LE(roughness(x, x.size() - seamWindow / 2), roughest) << name << ": the seam is rougher than anything in the loop";
        EXPECT_NEAR(rmsDb(x, x.size() - window, window), rmsDb(x, 0, window), 2) << name << ": the level at the end and at the start";
    }
}

}  // namespace
