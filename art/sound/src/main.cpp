// tg_sound: makes the game's sounds from their recipes into an asset folder.
//   tg_sound --out DIR [--jobs N] [--strict] [--mp3-quality Q]
// Makes only what changed since the last run. --strict also fails when a sound the game
// preloads has no recipe. --mp3-quality (0 … 9, LAME's) is for a copy that is downloaded.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "Encode.h"
#include "SoundBuild.h"
#include "Sounds.h"
#include "app/BXLoad.h"

int main(int argc, char** argv) {
    std::string out;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool strict = false;
    int mp3Quality = sfx::desktopMp3Quality;
    constexpr const char* usage = "usage: tg_sound --out DIR [--jobs N] [--strict] [--mp3-quality 0..9]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tg_sound: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--out") out = value();
        else if (arg == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
        else if (arg == "--strict") strict = true;
        else if (arg == "--mp3-quality") {
            const std::string given = value();
            if (given.size() != 1 || given[0] < '0' || given[0] > '9') {
                std::cerr << "tg_sound: --mp3-quality " << given << " is not a number from 0 to 9\n"
                          << usage;
                return 2;
            }
            mp3Quality = given[0] - '0';
        } else {
            std::cerr << "tg_sound: unknown argument " << arg << '\n'
                      << usage;
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << usage;
        return 2;
    }
    const sfx::BuildResult result = sfx::build(sfx::allSounds(), out, jobs, std::cerr, mp3Quality);
    const std::vector<std::string> lacking = sfx::missing(sfx::allSounds(), {preloadedSounds.begin(), preloadedSounds.end()});
    for (const std::string& name : lacking) std::cerr << "sound: no recipe makes " << name << ", which the game preloads\n";
    std::cerr << "sound: " << result.made << " made, " << result.upToDate << " up to date, " << result.removed << " removed\n";
    return !result.failures.empty() || (strict && !lacking.empty()) ? 1 : 0;
}
