/*
 * Brings a folder of sound files in line with the recipes. It reads the stamps of the last build,
 * removes files no recipe names, sorts the recipes into faulty, up to date and due, makes the due
 * ones on several threads, and writes the stamps back once all threads are done. A sound that
 * fails loses its stamp, so the next build tries it again.
 */
#include "SoundBuild.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "Encode.h"
#include "Stamps.h"
#include "Workers.h"

namespace sfx {
namespace fs = std::filesystem;
namespace {

// Bumped when the synthesiser changes what a recipe sounds like, so that every sound is made again.
constexpr std::string_view synthVersion = "1";
constexpr std::string_view stampFile = ".sound-stamps";

// Everything that can change the bytes of a file goes into its stamp, so a difference in any part
// makes the sound again. The quality counts for WAV files too, though it does not alter them.
std::string stampOf(const Sound& sound, int mp3Quality) {
    return std::string(synthVersion) + " " + std::string(encodingVersion) + " V" + std::to_string(mp3Quality) + " " + describe(sound);
}

// Written beside and renamed over, so that the game never reads half a file.
std::string writeFile(const fs::path& path, const std::string& bytes) {
    const fs::path temporary = path.string() + ".new";
    {
        // The inner block closes the file before it is renamed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) return "cannot write " + temporary.string();
    }
    // With an error code the rename reports a failure as text instead of throwing, which matters
    // as this runs on a worker thread.
    std::error_code error;
    fs::rename(temporary, path, error);
    return error ? "cannot rename to " + path.string() + ": " + error.message() : "";
}

// Returns the reason for a failure, or an empty string. A sound limited too hard is turned down
// before anything is written, so the file of an earlier build stays as it was.
std::string makeInto(const Sound& sound, const fs::path& outFolder, int mp3Quality) {
    const Made made = make(sound);
    if (made.limitedDb > maxLimiting)
        return "its peaks were pressed down " + std::to_string(made.limitedDb) + " dB to reach the loudness; give it more body";
    std::string error;
    const std::string bytes = encode(sound.name, made.samples, error, mp3Quality);
    if (!error.empty()) return error;
    return writeFile(outFolder / sound.name, bytes);
}

}  // namespace

BuildResult build(std::span<const Sound> sounds, const fs::path& outFolder, unsigned threads, std::ostream& log, int mp3Quality) {
    BuildResult result;
    fs::create_directories(outFolder);
    art::Stamps stamps = art::readStamps(outFolder, stampFile);
    std::set<std::string> planned;
    // Faulty recipes count as planned too, so a mistake in a recipe does not delete the file made
    // from it before.
    for (const Sound& sound : sounds) planned.emplace(sound.name);
    result.removed += art::removeUnmade(outFolder, stamps, planned);
    std::vector<const Sound*> due;
    std::set<std::string_view> seen;
    for (const Sound& sound : sounds) {
        const std::string name(sound.name);
        std::vector<std::string> wrong = problems(sound);
        // Of two recipes with one name the second is the failure. This also keeps the names in due
        // distinct, so no two threads write the same file.
        if (!seen.insert(sound.name).second) wrong.push_back(name + ": made twice");
        if (!wrong.empty()) {
            for (std::string& problem : wrong) {
                log << "sound: " << problem << '\n';
                result.failures.push_back(std::move(problem));
            }
            stamps.erase(name);
            continue;
        }
        const auto stamp = stamps.find(name);
        // The file must still be there as well: one deleted by hand is made again although its
        // stamp matches.
        if (stamp != stamps.end() && stamp->second == stampOf(sound, mp3Quality) && fs::exists(outFolder / name)) ++result.upToDate;
        else due.push_back(&sound);
    }
    // Guards stamps, result and log. The slow work in makeInto stays outside it, so that the
    // threads do run side by side.
    std::mutex lock;
    art::makeOnThreads(due.size(), threads, [&](std::size_t at) {
        const Sound& sound = *due[at];
        const std::string error = makeInto(sound, outFolder, mp3Quality);
        const std::lock_guard guard(lock);
        const std::string name(sound.name);
        if (error.empty()) {
            stamps[name] = stampOf(sound, mp3Quality);
            ++result.made;
        } else {
            stamps.erase(name);
            result.failures.push_back(std::string(name).append(": ").append(error));
            log << "sound: " << result.failures.back() << '\n';
        }
    });
    art::writeStamps(outFolder, stampFile, stamps);
    return result;
}

// Keeps the order of wanted. The set holds views into the names of sounds, so no name is copied.
std::vector<std::string> missing(std::span<const Sound> sounds, const std::vector<std::string>& wanted) {
    std::set<std::string_view> made;
    for (const Sound& sound : sounds) made.insert(sound.name);
    std::vector<std::string> lacking;
    for (const std::string& name : wanted)
        if (!made.contains(name)) lacking.push_back(name);
    return lacking;
}

}  // namespace sfx
