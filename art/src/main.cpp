// tg_art: draws the game's pictures from the SVG sources of art/svg into an asset folder.
//   tg_art --svg DIR --manifest FILE --out DIR [--jobs N] [--strict] [--jpeg-quality Q]
// Draws only what changed since the last run. --strict also fails when a picture the game
// asks for has no recipe. --jpeg-quality (1 … 100) is for a copy that is downloaded, the page's.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "Build.h"

int main(int argc, char** argv) {
    std::string svg, manifest, out;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool strict = false;
    int jpegQuality = art::desktopJpegQuality;
    constexpr const char* usage = "usage: tg_art --svg DIR --manifest FILE --out DIR [--jobs N] [--strict] [--jpeg-quality 1..100]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tg_art: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--svg") svg = value();
        else if (arg == "--manifest") manifest = value();
        else if (arg == "--out") out = value();
        else if (arg == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
        else if (arg == "--strict") strict = true;
        else if (arg == "--jpeg-quality") {
            const std::string given = value();
            char* end = nullptr;
            const long quality = std::strtol(given.c_str(), &end, 10);
            if (given.empty() || *end != '\0' || quality < 1 || quality > 100) {
                std::cerr << "tg_art: --jpeg-quality " << given << " is not a number from 1 to 100\n"
                          << usage;
                return 2;
            }
            jpegQuality = static_cast<int>(quality);
        } else {
            std::cerr << "tg_art: unknown argument " << arg << '\n'
                      << usage;
            return 2;
        }
    }
    if (svg.empty() || manifest.empty() || out.empty()) {
        std::cerr << usage;
        return 2;
    }
    const art::Plan plan = art::plan(art::allGroups(), svg, out, art::wantedNames(manifest), jpegQuality);
    for (const std::string& error : plan.errors) std::cerr << "art: " << error << '\n';
    const art::BuildResult result = art::build(plan, out, jobs, std::cerr);
    std::cerr << "art: " << result.drawn << " drawn, " << result.upToDate << " up to date, " << result.removed << " removed, " << plan.missing.size()
              << " without a recipe (drawn as placeholders)\n";
    if (strict)
        for (const std::string& name : plan.missing) std::cerr << "art: no recipe draws " << name << '\n';
    const bool failed = !plan.errors.empty() || !result.failures.empty() || (strict && !plan.missing.empty());
    return failed ? 1 : 0;
}
