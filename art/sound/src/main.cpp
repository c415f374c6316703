// tg_sound: makes the game's sounds from their recipes into an asset folder.
//   tg_sound --out DIR [--jobs N] [--strict]
// Makes only what changed since the last run. --strict also fails when a sound the game
// preloads has no recipe.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "SoundBuild.h"
#include "Sounds.h"
#include "app/BXLoad.h"

int main(int argc, char** argv) {
    std::string out;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool strict = false;
    constexpr const char* usage = "usage: tg_sound --out DIR [--jobs N] [--strict]\n";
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
        else {
            std::cerr << "tg_sound: unknown argument " << arg << '\n'
                      << usage;
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << usage;
        return 2;
    }
    const sfx::BuildResult result = sfx::build(sfx::allSounds(), out, jobs, std::cerr);
    const std::vector<std::string> lacking = sfx::missing(sfx::allSounds(), {preloadedSounds.begin(), preloadedSounds.end()});
    for (const std::string& name : lacking) std::cerr << "sound: no recipe makes " << name << ", which the game preloads\n";
    std::cerr << "sound: " << result.made << " made, " << result.upToDate << " up to date, " << result.removed << " removed\n";
    return !result.failures.empty() || (strict && !lacking.empty()) ? 1 : 0;
}
